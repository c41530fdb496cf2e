<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AddFilesFlow</name>
    <message>
        <source>The analysis of the chosen files failed.</source>
        <translation>A análise dos arquivos escolhidos falhou.</translation>
    </message>
    <message>
        <source>Choose the required output folder below :</source>
        <translation>Escolha abaixo a pasta de saída:</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Adicionar pasta</translation>
    </message>
    <message>
        <source>1 folder could not be read; the files in it were not added.</source>
        <translation>Não foi possível ler 1 pasta; os arquivos dela não foram adicionados.</translation>
    </message>
    <message>
        <source>%1 folders could not be read; the files in them were not added.</source>
        <translation>Não foi possível ler %1 pastas; os arquivos delas não foram adicionados.</translation>
    </message>
</context>
<context>
    <name>DialogSeam</name>
    <message>
        <source>Information</source>
        <translation>Informação</translation>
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
        <translation>Tamanho do arquivo de saída: %1 KB</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>Video File Name</source>
        <translation>Nome do arquivo de vídeo</translation>
    </message>
    <message>
        <source>Video Size</source>
        <translation>Tamanho</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Quadros/s</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duração</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Saída</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Quadros</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Falhou</translation>
    </message>
    <message>
        <source>Aborted</source>
        <translation>Parado</translation>
    </message>
    <message>
        <source>Re-scan</source>
        <translation>De novo</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Desconhecido</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>All Conversion Jobs Done!</source>
        <translation>Todas as conversões foram concluídas!</translation>
    </message>
    <message>
        <source>The last batch did not finish. Restore its files to the list?</source>
        <translation>O último lote não foi concluído. Restaurar seus arquivos na lista?</translation>
    </message>
    <message>
        <source>Please choose an output folder.</source>
        <translation>Escolha uma pasta de saída.</translation>
    </message>
    <message>
        <source>Stop all the file conversions?</source>
        <translation>Parar todas as conversões?</translation>
    </message>
    <message>
        <source>There is no file to convert!</source>
        <translation>Não há nenhum arquivo para converter!</translation>
    </message>
    <message>
        <source>Please check the checkbox of the file you want to convert!</source>
        <translation>Marque a caixa de seleção do arquivo que você quer converter!</translation>
    </message>
    <message>
        <source>A required file is missing!
<byte value="xd"/>Please re-install this software</source>
        <translation>Está faltando um arquivo necessário!
<byte value="xd"/>Reinstale este programa</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot;
<byte value="xd"/>does not exist or has been deleted!
<byte value="xd"/>Please choose a new output folder.</source>
        <translation>A pasta de saída &quot;%1&quot;
<byte value="xd"/>não existe ou foi excluída!
<byte value="xd"/>Escolha uma nova pasta de saída.</translation>
    </message>
</context>
<context>
    <name>OpenDialogFilter</name>
    <message>
        <source>All Supported Files</source>
        <translation>Todos os arquivos suportados</translation>
    </message>
    <message>
        <source>3GPP Files (*.3gp)</source>
        <translation>Arquivos 3GPP (*.3gp)</translation>
    </message>
    <message>
        <source>3GPP2 Files (*.3g2)</source>
        <translation>Arquivos 3GPP2 (*.3g2)</translation>
    </message>
    <message>
        <source>AAC Files (*.aac)</source>
        <translation>Arquivos AAC (*.aac)</translation>
    </message>
    <message>
        <source>AC3 Files (*.ac3)</source>
        <translation>Arquivos AC3 (*.ac3)</translation>
    </message>
    <message>
        <source>Audio CD Files (*.cda)</source>
        <translation>Arquivos de CD de áudio (*.cda)</translation>
    </message>
    <message>
        <source>AVI Files (*.avi)</source>
        <translation>Arquivos AVI (*.avi)</translation>
    </message>
    <message>
        <source>DV Video Files (*.dv, *.dif)</source>
        <translation>Arquivos de vídeo DV (*.dv, *.dif)</translation>
    </message>
    <message>
        <source>DVD VOB Files (*.vob)</source>
        <translation>Arquivos VOB de DVD (*.vob)</translation>
    </message>
    <message>
        <source>GIF Animated Files (*.gif)</source>
        <translation>Arquivos GIF animados (*.gif)</translation>
    </message>
    <message>
        <source>Macromedia Flash Files (*.swf)</source>
        <translation>Arquivos Macromedia Flash (*.swf)</translation>
    </message>
    <message>
        <source>Monkey Audio Files (*.ape, *.cue)</source>
        <translation>Arquivos Monkey’s Audio (*.ape, *.cue)</translation>
    </message>
    <message>
        <source>MJpeg Video Files (*.mjpg, *.mjpeg)</source>
        <translation>Arquivos de vídeo MJPEG (*.mjpg, *.mjpeg)</translation>
    </message>
    <message>
        <source>MP2 Files (*.mp2)</source>
        <translation>Arquivos MP2 (*.mp2)</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>Arquivos MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>MPEG Files (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</source>
        <translation>Arquivos MPEG (*.mpeg, *.mpg, *.mpa, *.m1v, *.mv2)</translation>
    </message>
    <message>
        <source>MPEG-4 Files (*.mp4)</source>
        <translation>Arquivos MPEG-4 (*.mp4)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio Files (*.m4a, *.mp4)</source>
        <translation>Arquivos de áudio MPEG-4 (*.m4a, *.mp4)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Files (*.ogg)</source>
        <translation>Arquivos Ogg Vorbis (*.ogg)</translation>
    </message>
    <message>
        <source>RealMedia Files (*.rm, *.rmvb, *.ram, *.ra)</source>
        <translation>Arquivos RealMedia (*.rm, *.rmvb, *.ram, *.ra)</translation>
    </message>
    <message>
        <source>QuickTime Files (*.mov, *.qt)</source>
        <translation>Arquivos QuickTime (*.mov, *.qt)</translation>
    </message>
    <message>
        <source>VCD DAT Files (*.dat)</source>
        <translation>Arquivos DAT de VCD (*.dat)</translation>
    </message>
    <message>
        <source>WAV Files (*.wav, *.au, *.aiff)</source>
        <translation>Arquivos WAV (*.wav, *.au, *.aiff)</translation>
    </message>
    <message>
        <source>Windows Media Files(*.wma, *.wmv, *.asf, *.asx)</source>
        <translation>Arquivos do Windows Media (*.wma, *.wmv, *.asf, *.asx)</translation>
    </message>
</context>
<context>
    <name>RunDesktopFeedback</name>
    <message>
        <source>%1 file done, %2 failed.</source>
        <translation>%1 arquivo concluído, %2 com falha.</translation>
    </message>
    <message>
        <source>%1 files done, %2 failed.</source>
        <translation>%1 arquivos concluídos, %2 com falha.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Add File</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Clear All </source>
        <translation>Limpar lista </translation>
    </message>
    <message>
        <source>Stop Convert</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>Go Convert </source>
        <translation>Converter </translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Escolher a pasta de saída</translation>
    </message>
    <message>
        <source>Output Folder :</source>
        <translation>Pasta de saída:</translation>
    </message>
    <message>
        <source>Set Output Format :</source>
        <translation>Formato de saída:</translation>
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
        <translation>Remover o item selecionado</translation>
    </message>
    <message>
        <source>Clear All Items</source>
        <translation>Remover todos os itens</translation>
    </message>
    <message>
        <source> Audio Settings </source>
        <translation> Configurações de áudio </translation>
    </message>
    <message>
        <source>Audio Codec : </source>
        <translation>Codec de áudio: </translation>
    </message>
    <message>
        <source>Audio Bitrate :</source>
        <translation>Bitrate de áudio:</translation>
    </message>
    <message>
        <source>Audio Channels :</source>
        <translation>Canais de áudio:</translation>
    </message>
    <message>
        <source>Sampling Rate : </source>
        <translation>Amostragem: </translation>
    </message>
    <message>
        <source> Video Settings </source>
        <translation> Configurações de vídeo </translation>
    </message>
    <message>
        <source>Video Codec : </source>
        <translation>Codec de vídeo: </translation>
    </message>
    <message>
        <source>Video Size : </source>
        <translation>Tamanho do vídeo: </translation>
    </message>
    <message>
        <source>Video Bitrate : </source>
        <translation>Bitrate de vídeo: </translation>
    </message>
    <message>
        <source>Video Framerate : </source>
        <translation>Quadros/s: </translation>
    </message>
    <message>
        <source> General Settings </source>
        <translation> Configurações gerais </translation>
    </message>
    <message>
        <source>Add a letterbox to keep video aspect ratio</source>
        <translation>Adiciona faixas pretas para manter a proporção do vídeo</translation>
    </message>
    <message>
        <source>100% is the original video volume</source>
        <translation>100% é o volume original do vídeo</translation>
    </message>
    <message>
        <source>Video Zoom : </source>
        <translation>Zoom do vídeo: </translation>
    </message>
    <message>
        <source>Aspect Ratio : </source>
        <translation>Proporção: </translation>
    </message>
    <message>
        <source>Volume : </source>
        <translation>Volume: </translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Parar</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Arquivo</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Adicionar arquivos</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Converter</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opções</translation>
    </message>
    <message>
        <source>Set Options</source>
        <translation>Definir opções</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Open Help File</source>
        <translation>Abrir a ajuda</translation>
    </message>
    <message>
        <source>Visit Kestrel Website</source>
        <translation>Visitar o site da Kestrel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Pronto</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Adicionar pasta…</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Your PC will be turned off in 30 seconds</source>
        <translation>Seu PC será desligado em 30 segundos</translation>
    </message>
    <message>
        <source>Do Not Turn Off</source>
        <translation>Não desligar</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Additional Options</source>
        <translation>Opções adicionais</translation>
    </message>
    <message>
        <source> Additional Options </source>
        <translation> Opções adicionais </translation>
    </message>
    <message>
        <source>Overwrite Existing File With The Same Name</source>
        <translation>Sobrescrever o arquivo existente com o mesmo nome</translation>
    </message>
    <message>
        <source>Shut Down Computer After All Conversion Jobs Are Done </source>
        <translation>Desligar o computador quando todas as conversões terminarem </translation>
    </message>
    <message>
        <source>Drop Down Items in Output Format List</source>
        <translation>Itens visíveis na lista de formatos de saída</translation>
    </message>
    <message>
        <source>Convert up to</source>
        <translation>Converter até</translation>
    </message>
    <message>
        <source>Convert up to N files at once</source>
        <translation>Converter até N arquivos de uma vez</translation>
    </message>
    <message>
        <source>files at once</source>
        <translation>arquivos de uma vez</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Your computer will automatically shutdown after all 
<byte value="xd"/>conversions jobs are completed. Do you want to continue?</source>
        <translation>Seu computador será desligado automaticamente quando todas 
<byte value="xd"/>as conversões terminarem. Deseja continuar?</translation>
    </message>
    <message>
        <source>Keep the folder tree of added folders</source>
        <translation>Manter a estrutura de pastas</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>About Kestrel Ravelcast</source>
        <translation>Sobre o Kestrel Ravelcast</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versão %1</translation>
    </message>
    <message>
        <source>A batch converter for video and audio files:
MP4 for players and phones, 3GP, 3G2, MOV, M4A, MP3 and WAV.</source>
        <translation>Um conversor em lote de arquivos de vídeo e áudio:
MP4 para players e celulares, 3GP, 3G2, MOV, M4A, MP3 e WAV.</translation>
    </message>
    <message>
        <source>Web site:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Suporte:</translation>
    </message>
    <message>
        <source>Copyright 2026 Kestrel&lt;br&gt;Free software: you may share and change it under the&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, version 3 or any later version.&lt;br&gt;It comes with no warranty.</source>
        <translation>Copyright 2026 Kestrel&lt;br&gt;Software livre: você pode compartilhá-lo e modificá-lo sob a&lt;br&gt;&lt;a href=&quot;%1&quot;&gt;GNU General Public License&lt;/a&gt;, versão 3 ou qualquer versão posterior.&lt;br&gt;Ele é fornecido sem nenhuma garantia.</translation>
    </message>
</context>
<context>
    <name>TFormAnalyzingSplash</name>
    <message>
        <source>Analyzing Video Files</source>
        <translation>Analisando arquivos de vídeo</translation>
    </message>
    <message>
        <source>Analyzing File.......Please Wait.</source>
        <translation>Analisando o arquivo… Aguarde.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>
