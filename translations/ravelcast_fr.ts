<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>L’analyse des fichiers choisis a échoué.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Choisissez ci-dessous le dossier de sortie :</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ajouter un dossier</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>1 dossier n’a pas pu être lu ; ses fichiers n’ont pas été ajoutés.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>%1 dossiers n’ont pas pu être lus ; leurs fichiers n’ont pas été ajoutés.</translation>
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
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Taille du fichier de sortie : %1 Ko</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Nom du fichier vidéo</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Dimensions</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Images/s</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Annulé</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Reprise</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Inconnu</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Toutes les conversions sont terminées !</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>Le dernier lot ne s’est pas terminé. Remettre ses fichiers dans la liste ?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Veuillez choisir un dossier de sortie.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Arrêter toutes les conversions ?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Il n’y a aucun fichier à convertir !</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Veuillez cocher la case du fichier que vous voulez convertir !</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Un fichier nécessaire est manquant !
<byte value="xd"/>Veuillez réinstaller ce logiciel</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>Le dossier de sortie « %1 »
<byte value="xd"/>n’existe pas ou a été supprimé !
<byte value="xd"/>Veuillez choisir un nouveau dossier de sortie.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Tous les fichiers pris en charge</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>Fichiers 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>Fichiers 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>Fichiers AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>Fichiers AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Fichiers de CD audio (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>Fichiers AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>Fichiers vidéo DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>Fichiers VOB de DVD (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Fichiers GIF animés (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Fichiers Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Fichiers Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>Fichiers vidéo MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>Fichiers MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>Fichiers MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>Fichiers MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>Fichiers MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>Fichiers audio MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Fichiers Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>Fichiers RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>Fichiers QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>Fichiers DAT de VCD (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>Fichiers WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Fichiers Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 fichier terminé, %2 en échec.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 fichiers terminés, %2 en échec.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Vider la liste </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Convertir </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Choisir le dossier de sortie</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Dossier de sortie :</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Format de sortie :</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Tout décocher</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Retirer l’élément sélectionné</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Retirer tous les éléments</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Paramètres audio </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Codec audio : </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Débit audio :</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Canaux audio :</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Échantillonnage : </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Paramètres vidéo </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Codec vidéo : </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Taille vidéo : </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Débit vidéo : </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Images/s : </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Paramètres généraux </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Ajoute des bandes noires pour garder les proportions de la vidéo</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100 % correspond au volume d’origine de la vidéo</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Zoom vidéo : </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Format d’image : </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Volume : </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Ajouter des fichiers</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Définir les options</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Ouvrir l’aide</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Visiter le site de Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Prêt</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ajouter un dossier…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Votre ordinateur s’éteindra dans 30 secondes</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Ne pas éteindre</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Options supplémentaires</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Options supplémentaires </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Écraser le fichier existant de même nom</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Éteindre l’ordinateur une fois toutes les conversions terminées </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Éléments affichés dans la liste des formats de sortie</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Convertir jusqu’à</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Convertir jusqu’à N fichiers à la fois</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>fichiers à la fois</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Votre ordinateur s’éteindra automatiquement une fois toutes 
<byte value="xd"/>les conversions terminées. Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Conserver l’arborescence</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>À propos de Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Un convertisseur par lots de fichiers vidéo et audio :
MP4 pour baladeurs et téléphones, 3GP, 3G2, MOV, M4A, MP3 et WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Site web :</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Assistance :</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Logiciel libre : vous pouvez le partager et le modifier selon les termes de la&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 ou toute version ultérieure.&lt;br&gt;Il est fourni sans aucune garantie.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Analyse des fichiers vidéo</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Analyse du fichier… Veuillez patienter.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
</TS>
