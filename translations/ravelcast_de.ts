<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>Die Analyse der gewählten Dateien ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Wählen Sie unten den gewünschten Ausgabeordner:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>1 Ordner konnte nicht gelesen werden; die Dateien darin wurden nicht hinzugefügt.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>%1 Ordner konnten nicht gelesen werden; die Dateien darin wurden nicht hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Größe der Ausgabedatei: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Name der Videodatei</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Erneut</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Alle Konvertierungen sind abgeschlossen!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>Der letzte Stapel wurde nicht abgeschlossen. Seine Dateien wieder in die Liste aufnehmen?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Bitte wählen Sie einen Ausgabeordner.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Alle Konvertierungen stoppen?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Es gibt keine Datei zum Konvertieren!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Bitte setzen Sie das Häkchen bei der Datei, die Sie konvertieren möchten!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Eine benötigte Datei fehlt!
<byte value="xd"/>Bitte installieren Sie diese Software neu</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>Der Ausgabeordner „%1“
<byte value="xd"/>existiert nicht oder wurde gelöscht!
<byte value="xd"/>Bitte wählen Sie einen neuen Ausgabeordner.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Alle unterstützten Dateien</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>3GPP-Dateien (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>3GPP2-Dateien (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>AAC-Dateien (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>AC3-Dateien (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Audio-CD-Dateien (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>AVI-Dateien (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>DV-Videodateien (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>DVD-VOB-Dateien (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Animierte GIF-Dateien (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Macromedia-Flash-Dateien (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Monkey’s-Audio-Dateien (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>MJPEG-Videodateien (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>MP2-Dateien (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>MP3-Dateien (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>MPEG-Dateien (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>MPEG-4-Dateien (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>MPEG-4-Audiodateien (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Ogg-Vorbis-Dateien (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>RealMedia-Dateien (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>QuickTime-Dateien (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>VCD-DAT-Dateien (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>WAV-Dateien (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Windows-Media-Dateien (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 Datei fertig, %2 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 Dateien fertig, %2 fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Liste leeren </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Konvertieren </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Ausgabeordner auswählen</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Ausgabeformat:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Alle Häkchen setzen</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Alle Häkchen entfernen</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Ausgewählten Eintrag entfernen</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Alle Einträge entfernen</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Audioeinstellungen </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Audio-Codec: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Audio-Bitrate:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Audiokanäle:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Abtastrate: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Videoeinstellungen </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Video-Codec: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Bildgröße: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Video-Bitrate: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Bildrate: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Allgemeine Einstellungen </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Fügt schwarze Balken hinzu, damit das Seitenverhältnis des Videos erhalten bleibt</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100 % ist die ursprüngliche Lautstärke des Videos</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Videozoom: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Seitenverhältnis: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Lautstärke: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Optionen festlegen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Hilfe öffnen</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Kestrel-Website besuchen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Ihr PC wird in 30 Sekunden ausgeschaltet</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Nicht ausschalten</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Weitere Optionen</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Weitere Optionen </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Vorhandene Datei mit gleichem Namen überschreiben</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Computer herunterfahren, wenn alle Konvertierungen fertig sind </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Einträge in der aufgeklappten Ausgabeformatliste</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Bis zu</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Bis zu N Dateien gleichzeitig konvertieren</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>Dateien gleichzeitig konvertieren</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Ihr Computer wird automatisch heruntergefahren, wenn alle 
<byte value="xd"/>Konvertierungen abgeschlossen sind. Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Ordnerstruktur beibehalten</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>Über Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Ein Stapelkonverter für Video- und Audiodateien:
MP4 für Player und Telefone, 3GP, 3G2, MOV, M4A, MP3 und WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Freie Software: Sie dürfen sie unter der&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, Version 3 oder jeder späteren Version,&lt;br&gt;weitergeben und verändern. Sie kommt ohne jede Gewährleistung.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Videodateien werden analysiert</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Datei wird analysiert … Bitte warten.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
