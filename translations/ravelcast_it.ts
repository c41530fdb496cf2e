<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>L’analisi dei file scelti non è riuscita.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Scegli qui sotto la cartella di destinazione:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Aggiungi cartella</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>Impossibile leggere 1 cartella; i file al suo interno non sono stati aggiunti.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>Impossibile leggere %1 cartelle; i file al loro interno non sono stati aggiunti.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Informazione</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Conferma</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Dimensione del file di destinazione: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Nome del file video</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Dimensioni</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Fotogr./s</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durata</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Uscita</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Fotogr.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Fermato</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Riprova</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Sconosciuto</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Tutte le conversioni sono terminate!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>L’ultimo gruppo di file non è stato completato. Ripristinare i suoi file nell’elenco?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Scegli una cartella di destinazione.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Interrompere tutte le conversioni?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Non c’è alcun file da convertire!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Seleziona la casella del file che vuoi convertire!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Manca un file necessario!
<byte value="xd"/>Reinstalla questo programma</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>La cartella di destinazione &quot;%1&quot;
<byte value="xd"/>non esiste o è stata eliminata!
<byte value="xd"/>Scegli una nuova cartella di destinazione.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Tutti i file supportati</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>File 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>File 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>File AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>File AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>File di CD audio (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>File AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>File video DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>File VOB di DVD (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>File GIF animati (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>File Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>File Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>File video MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>File MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>File MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>File MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>File MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>File audio MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>File Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>File RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>File QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>File DAT di VCD (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>File WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>File Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 file completato, %2 non riusciti.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 file completati, %2 non riusciti.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Svuota elenco </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Interrompi</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Converti </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Scegli la cartella di destinazione</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Cartella di destinazione:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Formato di uscita:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Seleziona tutti</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Deseleziona tutti</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Rimuovi l’elemento selezionato</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Rimuovi tutti gli elementi</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Impostazioni audio </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Codec audio: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Bitrate audio:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Canali audio:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Campionamento: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Impostazioni video </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Codec video: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Dimensioni video: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Bitrate video: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Fotogrammi/s: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Impostazioni generali </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Aggiunge bande nere per mantenere le proporzioni del video</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% è il volume originale del video</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Zoom video: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Proporzioni: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Volume: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Aggiungi file</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Imposta opzioni</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aiuto</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Apri la guida</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Visita il sito di Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Aggiungi cartella…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Attenzione</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Il computer verrà spento tra 30 secondi</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Non spegnere</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Opzioni aggiuntive</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Opzioni aggiuntive </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Sovrascrivi il file esistente con lo stesso nome</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Spegni il computer al termine di tutte le conversioni </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Voci visibili nell’elenco dei formati di uscita</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Converti fino a</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Converti fino a N file alla volta</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>file alla volta</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Il computer verrà spento automaticamente al termine di tutte 
<byte value="xd"/>le conversioni. Vuoi continuare?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Mantieni l’albero delle cartelle</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>Informazioni su Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Un convertitore in serie di file video e audio:
MP4 per lettori e telefoni, 3GP, 3G2, MOV, M4A, MP3 e WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Sito web:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Assistenza:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Software libero: puoi condividerlo e modificarlo secondo i termini della&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, versione 3 o qualsiasi versione successiva.&lt;br&gt;Non è fornita alcuna garanzia.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Analisi dei file video</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Analisi del file in corso… Attendere.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
</TS>
