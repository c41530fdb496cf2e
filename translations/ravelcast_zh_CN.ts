<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>所选文件的分析失败。</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>请在下面选择所需的输出文件夹：</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>添加文件夹</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>有 1 个文件夹无法读取，其中的文件未添加。</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>有 %1 个文件夹无法读取，其中的文件未添加。</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>输出文件大小：%1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>视频文件名</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>视频尺寸</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>帧数</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>已中止</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>所有转换任务已完成！</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>上一批任务没有完成。要把其中的文件恢复到列表中吗？</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>请选择输出文件夹。</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>要停止所有文件转换吗？</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>没有要转换的文件！</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>请勾选要转换的文件前的复选框！</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>缺少必需的文件！
<byte value="xd"/>请重新安装本软件</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>输出文件夹“%1”
<byte value="xd"/>不存在或已被删除！
<byte value="xd"/>请选择新的输出文件夹。</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>所有支持的文件</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>3GPP 文件 (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>3GPP2 文件 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>AAC 文件 (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>AC3 文件 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>音频 CD 文件 (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>AVI 文件 (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>DV 视频文件 (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>DVD VOB 文件 (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>GIF 动画文件 (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Macromedia Flash 文件 (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Monkey’s Audio 文件 (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>MJPEG 视频文件 (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>MP2 文件 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>MP3 文件 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>MPEG 文件 (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>MPEG-4 文件 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>MPEG-4 音频文件 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Ogg Vorbis 文件 (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>RealMedia 文件 (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>QuickTime 文件 (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>VCD DAT 文件 (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>WAV 文件 (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Windows Media 文件 (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 个文件已完成，%2 个失败。</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 个文件已完成，%2 个失败。</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>移除文件</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>全部清除 </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>停止转换</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>开始转换 </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>选择输出文件夹</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>输出文件夹：</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>输出格式：</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>全部勾选</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>全部取消勾选</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>移除所选项目</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>清除全部项目</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> 音频设置 </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>音频编码： </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>音频码率：</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>声道：</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>采样率： </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> 视频设置 </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>视频编码： </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>视频尺寸： </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>视频码率： </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>视频帧率： </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> 常规设置 </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>添加黑边以保持视频的宽高比</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% 为视频的原始音量</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>视频缩放： </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>宽高比： </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>音量： </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>添加文件</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>转换</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>设置选项</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>打开帮助文件</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>访问 Kestrel 网站</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>添加文件夹…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>您的电脑将在 30 秒后关闭</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>不要关机</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>附加选项</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> 附加选项 </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>覆盖同名的现有文件</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>所有转换任务完成后关闭计算机 </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>输出格式列表中显示的项目数</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>最多同时转换</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>最多同时转换 N 个文件</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>个文件</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>所有转换任务完成后， 
<byte value="xd"/>您的计算机将自动关机。是否继续？</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>保留文件夹结构</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>关于 Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>视频和音频文件的批量转换器：
适用于播放器和手机的 MP4、3GP、3G2、MOV、M4A、MP3 和 WAV。</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>网站：</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>支持：</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;自由软件：您可以依据&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU 通用公共许可证&lt;/a&gt;第 3 版或任何更高版本分享和修改它。&lt;br&gt;本软件不提供任何担保。</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>正在分析视频文件</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>正在分析文件……请稍候。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
</TS>
