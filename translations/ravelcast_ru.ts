<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>Не удалось проанализировать выбранные файлы.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Выберите ниже папку для сохранения:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Добавить папку</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>Не удалось прочитать 1 папку; файлы из неё не добавлены.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>Не удалось прочитать папки (%1); файлы из них не добавлены.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Подтверждение</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>Размер выходного файла: %1 КБ</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Имя видеофайла</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Размер</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Кадр/с</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Формат</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Кадры</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>Повтор</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Все задания конвертации выполнены!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>Последний пакет не был завершён. Вернуть его файлы в список?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Выберите папку для сохранения.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Остановить все конвертации?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Нет файлов для конвертации!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Отметьте флажок файла, который хотите конвертировать!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Отсутствует необходимый файл!
<byte value="xd"/>Переустановите программу</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>Папка для сохранения «%1»
<byte value="xd"/>не существует или была удалена!
<byte value="xd"/>Выберите новую папку для сохранения.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Все поддерживаемые файлы</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>Файлы 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>Файлы 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>Файлы AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>Файлы AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Дорожки аудио-CD (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>Файлы AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>Видеофайлы DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>Файлы DVD VOB (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Анимированные файлы GIF (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Файлы Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Файлы Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>Видеофайлы MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>Файлы MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>Файлы MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>Файлы MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>Файлы MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>Аудиофайлы MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Файлы Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>Файлы RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>Файлы QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>Файлы VCD DAT (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>Файлы WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Файлы Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>Готово файлов: %1, с ошибкой: %2.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>Готово файлов: %1, с ошибкой: %2.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Добавить</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Очистить </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Конвертировать </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Выбрать папку для сохранения</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Папка для сохранения:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Выходной формат:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>Отметить все</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>Снять все отметки</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>Удалить выбранный элемент</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Удалить все элементы</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Параметры звука </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Аудиокодек: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Битрейт аудио:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Каналы:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Частота: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Параметры видео </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Видеокодек: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Размер кадра: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Битрейт видео: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Частота кадров: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Общие параметры </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Добавляет чёрные полосы, чтобы сохранить пропорции видео</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% — исходная громкость видео</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Масштаб: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Пропорции: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Громкость: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Добавить файлы</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Конвертировать</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Настроить параметры</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Открыть справку</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Посетить сайт Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Добавить папку…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Компьютер выключится через 30 секунд</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Не выключать</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Дополнительные параметры</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Дополнительные параметры </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Перезаписывать существующий файл с тем же именем</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Выключить компьютер после завершения всех конвертаций </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Число строк в списке выходных форматов</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Конвертировать до</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Конвертировать до N файлов одновременно</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>файлов одновременно</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Компьютер будет автоматически выключен после завершения 
<byte value="xd"/>всех конвертаций. Продолжить?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Сохранять структуру папок</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>О программе Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Пакетный конвертер видео- и аудиофайлов:
MP4 для плееров и телефонов, 3GP, 3G2, MOV, M4A, MP3 и WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Сайт:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Поддержка:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Свободная программа: вы можете распространять и изменять её на условиях&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt; версии 3 или любой более поздней версии.&lt;br&gt;Она поставляется без каких-либо гарантий.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Анализ видеофайлов</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Анализ файла… Пожалуйста, подождите.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>
