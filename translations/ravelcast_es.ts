<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>Ha fallado el análisis de los archivos elegidos.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Elija abajo la carpeta de salida:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Añadir carpeta</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>No se pudo leer 1 carpeta; sus archivos no se añadieron.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>No se pudieron leer %1 carpetas; sus archivos no se añadieron.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Tamaño del archivo de salida: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Nombre del archivo de vídeo</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Fotogramas/s</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duración</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Salida</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Cuadros</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Anulado</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconocido</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>¡Todas las conversiones han terminado!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>El último lote no terminó. ¿Restaurar sus archivos en la lista?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Elija una carpeta de salida.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>¿Detener todas las conversiones?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>¡No hay ningún archivo que convertir!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>¡Marque la casilla del archivo que quiere convertir!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>¡Falta un archivo necesario!
<byte value="xd"/>Vuelva a instalar este programa</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>La carpeta de salida «%1»
<byte value="xd"/>¡no existe o ha sido eliminada!
<byte value="xd"/>Elija una carpeta de salida nueva.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Todos los archivos compatibles</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>Archivos 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>Archivos 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>Archivos AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>Archivos AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Archivos de CD de audio (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>Archivos AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>Archivos de vídeo DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>Archivos VOB de DVD (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Archivos GIF animados (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Archivos de Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Archivos de Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>Archivos de vídeo MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>Archivos MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>Archivos MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>Archivos MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>Archivos MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>Archivos de audio MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Archivos Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>Archivos RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>Archivos QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>Archivos DAT de VCD (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>Archivos WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Archivos de Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 archivo terminado, %2 con error.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 archivos terminados, %2 con error.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Vaciar lista </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Convertir </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Elegir la carpeta de salida</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Carpeta de salida:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Formato de salida:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Marcar todos</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Quitar el elemento seleccionado</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Quitar todos los elementos</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Ajustes de audio </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Códec de audio: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Tasa de bits:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Canales de audio:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Muestreo: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Ajustes de vídeo </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Códec de vídeo: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Tamaño de vídeo: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Tasa de bits: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Fotogramas/s: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Ajustes generales </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Añade bandas negras para conservar la relación de aspecto del vídeo</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100 % es el volumen original del vídeo</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Zoom de vídeo: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Relación de aspecto: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Volumen: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Añadir archivos</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Configurar opciones</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Abrir la ayuda</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Visitar el sitio web de Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Añadir carpeta…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Su equipo se apagará en 30 segundos</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>No apagar</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Opciones adicionales</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Opciones adicionales </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Sobrescribir el archivo existente con el mismo nombre</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Apagar el equipo cuando terminen todas las conversiones </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Elementos visibles en la lista de formatos de salida</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Convertir hasta</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Convertir hasta N archivos a la vez</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>archivos a la vez</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Hecho</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Su equipo se apagará automáticamente cuando terminen todas 
<byte value="xd"/>las conversiones. ¿Desea continuar?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Mantener árbol de carpetas</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>Acerca de Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versión %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Un conversor por lotes de archivos de vídeo y audio:
MP4 para reproductores y teléfonos, 3GP, 3G2, MOV, M4A, MP3 y WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Sitio web:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Soporte:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Software libre: puede compartirlo y modificarlo bajo la&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, versión 3 o cualquier versión posterior.&lt;br&gt;Se distribuye sin ninguna garantía.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Analizando archivos de vídeo</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Analizando el archivo… Espere, por favor.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>
