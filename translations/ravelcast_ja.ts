<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>選択したファイルの解析に失敗しました。</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>出力フォルダーを選択してください:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>フォルダーを追加</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>1 個のフォルダーを読み取れませんでした。その中のファイルは追加されていません。</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>%1 個のフォルダーを読み取れませんでした。その中のファイルは追加されていません。</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
</context>
<context>
    <name>EngineWindow</name>
    <message>
        <source>Output File Size : %1 KB</source>
        <translation>出力ファイルのサイズ: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>ビデオファイル名</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>ビデオサイズ</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>長さ</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>出力</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>進捗</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>フレーム</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失敗</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>すべての変換ジョブが完了しました！</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>前回のバッチは完了していません。そのファイルをリストに戻しますか？</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>出力フォルダーを選択してください。</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>すべてのファイルの変換を停止しますか？</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>変換するファイルがありません！</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>変換するファイルのチェックボックスをオンにしてください！</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>必要なファイルが見つかりません！
<byte value="xd"/>このソフトウェアを再インストールしてください</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>出力フォルダー「%1」
<byte value="xd"/>は存在しないか、削除されています！
<byte value="xd"/>新しい出力フォルダーを選択してください。</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>サポートされているすべてのファイル</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>3GPP ファイル (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>3GPP2 ファイル (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>AAC ファイル (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>AC3 ファイル (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>オーディオ CD ファイル (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>AVI ファイル (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>DV ビデオファイル (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>DVD VOB ファイル (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>GIF アニメーションファイル (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Macromedia Flash ファイル (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Monkey’s Audio ファイル (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>MJPEG ビデオファイル (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>MP2 ファイル (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>MP3 ファイル (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>MPEG ファイル (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>MPEG-4 ファイル (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>MPEG-4 オーディオファイル (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Ogg Vorbis ファイル (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>RealMedia ファイル (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>QuickTime ファイル (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>VCD DAT ファイル (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>WAV ファイル (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Windows Media ファイル (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 個のファイルが完了、%2 個が失敗しました。</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 個のファイルが完了、%2 個が失敗しました。</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>ファイル追加</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>すべてクリア </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>変換停止</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>変換開始 </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>出力フォルダーを選択</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>出力フォルダー:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>出力形式:</translation>
    </message>
    <message>
        <source>Check All Items</source>
        <translation>すべてチェック</translation>
    </message>
    <message>
        <source>Uncheck All Items</source>
        <translation>すべてチェック解除</translation>
    </message>
    <message>
        <source>Remove Selected Item</source>
        <translation>選択した項目を削除</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>すべての項目を削除</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> オーディオ設定 </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>コーデック: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>ビットレート:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>チャンネル:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>サンプリング: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> ビデオ設定 </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>コーデック: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>サイズ: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>ビットレート: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>フレームレート: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> 全般設定 </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>レターボックスを追加してビデオの縦横比を保ちます</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% は元のビデオの音量です</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>ビデオズーム: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>縦横比: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>音量: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>File</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>ファイルを追加</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>変換</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>オプション</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>オプションの設定</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>ヘルプを開く</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Kestrel のウェブサイトを開く</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>フォルダーを追加…</translation>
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
        <translation>30 秒後にコンピューターの電源が切れます</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>電源を切らない</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>追加オプション</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> 追加オプション </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>同じ名前の既存ファイルを上書きする</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>すべての変換ジョブの完了後にコンピューターをシャットダウンする </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>出力形式リストに表示する項目数</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>同時に</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>N 個のファイルまで同時に変換する</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>個のファイルまで変換する</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>すべての変換ジョブが完了すると、コンピューターは 
<byte value="xd"/>自動的にシャットダウンされます。続行しますか？</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>フォルダー階層を保持</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>Kestrel Ravelcast について</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>ビデオ・オーディオファイルの一括変換ツール:
プレーヤーや携帯電話向けの MP4、3GP、3G2、MOV、M4A、MP3、WAV。</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>ウェブサイト:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>サポート:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;フリーソフトウェア: &lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;&lt;br&gt;バージョン 3 またはそれ以降のバージョンの条件の下で、共有および変更できます。&lt;br&gt;一切の保証はありません。</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>ビデオファイルを解析中</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>ファイルを解析中…お待ちください。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
</TS>
