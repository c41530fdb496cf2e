<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>Analiza wybranych plików nie powiodła się.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Wybierz poniżej folder wyjściowy:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Dodaj folder</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>Nie można odczytać 1 folderu; zawarte w nim pliki nie zostały dodane.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>Liczba folderów, których nie można odczytać: %1; zawarte w nich pliki nie zostały dodane.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Informacja</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Potwierdzenie</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Rozmiar pliku wyjściowego: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Nazwa pliku wideo</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Rozmiar</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Klatki/s</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Czas</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Wyjście</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Stan</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Klatki</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Błąd</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Ponów</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Nieznany</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Wszystkie konwersje zostały zakończone!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>Ostatnia partia nie została ukończona. Przywrócić jej pliki na listę?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Wybierz folder wyjściowy.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Zatrzymać wszystkie konwersje?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Brak plików do konwersji!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Zaznacz pole wyboru pliku, który chcesz przekonwertować!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Brakuje wymaganego pliku!
<byte value="xd"/>Zainstaluj ten program ponownie</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>Folder wyjściowy „%1”
<byte value="xd"/>nie istnieje lub został usunięty!
<byte value="xd"/>Wybierz nowy folder wyjściowy.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Wszystkie obsługiwane pliki</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>Pliki 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>Pliki 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>Pliki AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>Pliki AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Ścieżki CD audio (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>Pliki AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>Pliki wideo DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>Pliki VOB z DVD (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Animowane pliki GIF (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Pliki Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Pliki Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>Pliki wideo MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>Pliki MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>Pliki MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>Pliki MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>Pliki MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>Pliki audio MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Pliki Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>Pliki RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>Pliki QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>Pliki DAT z VCD (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>Pliki WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Pliki Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>Gotowe pliki: %1, nieudane: %2.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>Gotowe pliki: %1, nieudane: %2.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Dodaj</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Wyczyść </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Konwertuj </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Wybierz folder wyjściowy</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Folder wyjściowy:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Format wyjściowy:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Zaznacz wszystkie</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Odznacz wszystkie</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Usuń zaznaczony element</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Usuń wszystkie elementy</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Ustawienia dźwięku </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Kodek dźwięku: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Bitrate dźwięku:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Kanały dźwięku:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Próbkowanie: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Ustawienia obrazu </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Kodek obrazu: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Rozmiar obrazu: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Bitrate obrazu: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Klatki/s: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Ustawienia ogólne </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Dodaje czarne pasy, aby zachować proporcje obrazu</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% to oryginalna głośność wideo</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Powiększenie: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Proporcje: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Głośność: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Plik</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dodaj pliki</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konwertuj</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Zakończ</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Ustaw opcje</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Otwórz pomoc</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Odwiedź witrynę Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>O programie</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Gotowy</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Dodaj folder…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Ostrzeżenie</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Komputer zostanie wyłączony za 30 sekund</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Nie wyłączaj</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Opcje dodatkowe</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Opcje dodatkowe </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Zastępuj istniejący plik o tej samej nazwie</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Wyłącz komputer po zakończeniu wszystkich konwersji </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Liczba pozycji na liście formatów wyjściowych</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Konwertuj do</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Konwertuj do N plików jednocześnie</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>plików jednocześnie</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gotowe</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Komputer zostanie automatycznie wyłączony po zakończeniu 
<byte value="xd"/>wszystkich konwersji. Czy chcesz kontynuować?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Zachowaj strukturę folderów</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>O programie Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Wersja %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Program do wsadowej konwersji plików wideo i audio:
MP4 dla odtwarzaczy i telefonów, 3GP, 3G2, MOV, M4A, MP3 i WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Witryna:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Pomoc techniczna:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Wolne oprogramowanie: możesz je rozpowszechniać i zmieniać na warunkach&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt; w wersji 3 lub dowolnej późniejszej.&lt;br&gt;Program jest dostarczany bez żadnej gwarancji.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Analiza plików wideo</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Analizowanie pliku… Proszę czekać.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
</context>
</TS>
