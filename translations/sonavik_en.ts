<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ExceptionDisplay</name>
    <message>
        <source>原因不明のｴﾗｰ</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>LoadStatusText</name>
    <message>
        <source>Voice %1を読み込み中...</source>
        <translation>Loading voice %1...</translation>
    </message>
    <message>
        <source>音声の読み込みに失敗しました</source>
        <translation>Loading the voice failed</translation>
    </message>
</context>
<context>
    <name>OpenFileDialog</name>
    <message>
        <source>全てのファイル(*.*) (*)</source>
        <translation>All files (*.*) (*)</translation>
    </message>
    <message>
        <source>ARCファイル(*.arc) (*.arc)</source>
        <translation>ARC files (*.arc) (*.arc)</translation>
    </message>
</context>
<context>
    <name>RefusalText</name>
    <message>
        <source>RIFF WAVE ファイルではありません</source>
        <translation>Not a RIFF WAVE file</translation>
    </message>
    <message>
        <source>音声の fmt チャンクが短すぎます</source>
        <translation>The voice&apos;s fmt chunk is too short</translation>
    </message>
    <message>
        <source>音声の fmt チャンクが途中で切れています</source>
        <translation>The voice&apos;s fmt chunk is cut short</translation>
    </message>
    <message>
        <source>音声に fmt チャンクがありません</source>
        <translation>The voice has no fmt chunk</translation>
    </message>
    <message>
        <source>音声に data チャンクがありません</source>
        <translation>The voice has no data chunk</translation>
    </message>
    <message>
        <source>音声のチャンネル数が 0 です</source>
        <translation>The voice has 0 channels</translation>
    </message>
    <message>
        <source>音声のサンプリングレートが 0 です</source>
        <translation>The voice&apos;s sample rate is 0</translation>
    </message>
    <message>
        <source>音声が長すぎて再生時間を表せません</source>
        <translation>The voice is too long to be timed</translation>
    </message>
    <message>
        <source>MCI ﾃﾞﾊﾞｲｽがありません</source>
        <translation>No MCI device</translation>
    </message>
    <message>
        <source>音声のファイルを開けません</source>
        <translation>Cannot open the voice&apos;s file</translation>
    </message>
    <message>
        <source>音声を読み込めません</source>
        <translation>Cannot read the voice</translation>
    </message>
    <message>
        <source>この音声の形式 %1 は再生できません</source>
        <translation>This voice&apos;s format %1 cannot be played</translation>
    </message>
    <message>
        <source>この音声の形式 %1 のデータを復号できません</source>
        <translation>The data of this voice&apos;s format %1 cannot be decoded</translation>
    </message>
    <message>
        <source>この音声の形式 %1 の再生には Sonavik の FFmpeg モジュールが必要ですが、見つかりません。パッケージ sonavik-ffmpeg を入れてください</source>
        <translation>This voice&apos;s format %1 needs Sonavik&apos;s FFmpeg module, which is missing: install sonavik-ffmpeg</translation>
    </message>
    <message>
        <source>この音声の形式 %1 の再生には FFmpeg のライブラリが必要です。パッケージ %2 を入れてください</source>
        <translation>This voice&apos;s format %1 needs FFmpeg&apos;s libraries: install the packages %2</translation>
    </message>
    <message>
        <source>音声セットが変更されました</source>
        <translation>The voice set has changed</translation>
    </message>
    <message>
        <source>ビッグエンディアン (RIFX) の音声は PCM、IEEE float、A-law、mu-law のみ再生できます</source>
        <translation>Big-endian (RIFX) voices play only as PCM, IEEE float, A-law or mu-law</translation>
    </message>
    <message>
        <source>ファイルかそのフォルダがありません</source>
        <translation>The file or its folder does not exist</translation>
    </message>
    <message>
        <source>パスの途中にフォルダでないものがあります</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>アクセスが許可されていません</source>
        <translation>Access is not permitted</translation>
    </message>
    <message>
        <source>ディスクがいっぱいです</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>ディスクの割り当てを使い切りました</source>
        <translation>The disk quota is used up</translation>
    </message>
    <message>
        <source>読み取り専用のファイルシステムです</source>
        <translation>The file system is read-only</translation>
    </message>
    <message>
        <source>フォルダです</source>
        <translation>It is a folder</translation>
    </message>
    <message>
        <source>シンボリックリンクです</source>
        <translation>It is a symbolic link</translation>
    </message>
    <message>
        <source>ファイルの大きさの上限を超えます</source>
        <translation>The file would exceed the size limit</translation>
    </message>
    <message>
        <source>ディスクの読み書きに失敗しました</source>
        <translation>Reading or writing the disk failed</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>The file name is too long</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>Too many files are open</translation>
    </message>
    <message>
        <source>ファイルは使用中です</source>
        <translation>The file is in use</translation>
    </message>
    <message>
        <source>デバイスがありません</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>システムのエラーです (%1)</source>
        <translation>A system error (%1)</translation>
    </message>
    <message>
        <source>他のプログラムが使用中です</source>
        <translation>Another program is using it</translation>
    </message>
    <message>
        <source>通常のファイルでもブロックデバイスでもありません</source>
        <translation>Neither a regular file nor a block device</translation>
    </message>
    <message>
        <source>ファイルの大きさを読み取れません</source>
        <translation>The file&apos;s size cannot be read</translation>
    </message>
    <message>
        <source>ファイルは読み取り専用です</source>
        <translation>The file is read-only</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>The file ends too early</translation>
    </message>
    <message>
        <source>フォルダがありません</source>
        <translation>The folder does not exist</translation>
    </message>
    <message>
        <source>書き込み中に他のプログラムがファイルを削除しました</source>
        <translation>Another program removed the file while it was written</translation>
    </message>
    <message>
        <source>中止しました</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>%1 %2 には対応していません</source>
        <translation>%1 %2 is not supported</translation>
    </message>
    <message>
        <source>音声デバイスを開けません: %1</source>
        <translation>Cannot open the sound device: %1</translation>
    </message>
    <message>
        <source>音声は全 %1 フレームのうち %2 フレームまでしか復号できません</source>
        <translation>Only %2 of the voice&apos;s %1 frames can be decoded</translation>
    </message>
    <message>
        <source>libsndfile で書き出せません</source>
        <translation>libsndfile cannot write it</translation>
    </message>
    <message>
        <source>音声の MS ADPCM ヘッダーのサンプルあたりのビット数が %1 です (MS ADPCM は 4 ビット)</source>
        <translation>The voice&apos;s MS ADPCM header gives %1 bits per sample; MS ADPCM has 4</translation>
    </message>
    <message>
        <source>音声の MS ADPCM ヘッダーのチャンネル数が %1 です (MS ADPCM は 1 か 2 チャンネル)</source>
        <translation>The voice&apos;s MS ADPCM header gives %1 channels; MS ADPCM holds 1 or 2</translation>
    </message>
    <message>
        <source>音声の MS ADPCM のブロック (%1 バイト) がブロックのヘッダー (1 チャンネルあたり 7 バイト) より短いです</source>
        <translation>The voice&apos;s MS ADPCM blocks of %1 bytes are shorter than their headers, 7 bytes per channel</translation>
    </message>
    <message>
        <source>音声の MS ADPCM ヘッダーのブロックあたりのサンプル数 (%1) がブロックの大きさと合いません</source>
        <translation>The voice&apos;s MS ADPCM header gives %1 samples per block, which its block size does not hold</translation>
    </message>
    <message>
        <source>Sonavik で再生できるのは %1 チャンネルまでです (この音声は %2 チャンネル)</source>
        <translation>Sonavik plays at most %1 channels; the voice has %2</translation>
    </message>
    <message>
        <source>再生には SDL2 が必要ですが、読み込めません。パッケージ %1 を入れてください</source>
        <translation>Playing needs SDL2, which cannot be loaded: install the package %1</translation>
    </message>
</context>
<context>
    <name>StrToInt</name>
    <message>
        <source>&apos;%1&apos; は数値ではありません</source>
        <translation>&apos;%1&apos; is not a number</translation>
    </message>
</context>
<context>
    <name>TfrmExtract</name>
    <message>
        <source>音声をファイルに保存</source>
        <translation>Save voices to files</translation>
    </message>
    <message>
        <source>吸い出すVoiceの番号</source>
        <translation>Voices to save</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>～</source>
        <translation>to</translation>
    </message>
    <message>
        <source>１つの音声を吸い出す</source>
        <translation>Save one voice</translation>
    </message>
    <message>
        <source>指定範囲の音声を吸い出す</source>
        <translation>Save a range of voices</translation>
    </message>
    <message>
        <source>全ての音声を吸い出す</source>
        <translation>Save all voices</translation>
    </message>
</context>
<context>
    <name>TfrmJump</name>
    <message>
        <source>指定Voiceを再生</source>
        <translation>Play a voice</translation>
    </message>
    <message>
        <source>再生するVoiceの番号</source>
        <translation>Voice to play</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Voice %1を再生できません</source>
        <translation>Cannot play voice %1</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>前の音声 (←)</source>
        <translation>Previous voice (←)</translation>
    </message>
    <message>
        <source>再生 (Space)</source>
        <translation>Play (Space)</translation>
    </message>
    <message>
        <source>一時停止 (Space)</source>
        <translation>Pause (Space)</translation>
    </message>
    <message>
        <source>次の音声 (→)</source>
        <translation>Next voice (→)</translation>
    </message>
    <message>
        <source>音声セットを開く (Ctrl+O)</source>
        <translation>Open a voice set (Ctrl+O)</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>最近使ったファイル(&amp;R)</source>
        <translation>&amp;Recent sets</translation>
    </message>
    <message>
        <source>指定Voiceを再生(&amp;J)...</source>
        <translation>&amp;Jump to voice...</translation>
    </message>
    <message>
        <source>音声をファイルに保存(&amp;S)...</source>
        <translation>&amp;Save voices...</translation>
    </message>
    <message>
        <source>音声の一覧(&amp;L)...</source>
        <translation>Voice &amp;list...</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>音声の保存が完了しました</source>
        <translation>Voices saved</translation>
    </message>
    <message>
        <source>音声の保存に失敗しました</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>履歴を消す</source>
        <translation>Clear the list</translation>
    </message>
    <message>
        <source>ファイル読み込み中...%1%</source>
        <translation>Reading file...%1%</translation>
    </message>
    <message>
        <source>読み込みを中止しました</source>
        <translation>Reading cancelled</translation>
    </message>
    <message>
        <source>音声がありません</source>
        <translation>No voices found</translation>
    </message>
    <message>
        <source>音声数が上限に達しました</source>
        <translation>Voice limit reached</translation>
    </message>
    <message>
        <source>ファイル読み込み完了</source>
        <translation>File read</translation>
    </message>
    <message>
        <source>Voice %1を保存中...</source>
        <translation>Saving voice %1...</translation>
    </message>
    <message>
        <source>読み込めません: 音声がファイルの終わりを越えています</source>
        <translation>Cannot be read: the voice runs past the end of the file</translation>
    </message>
    <message>
        <source>停止 (S)</source>
        <translation>Stop (S)</translation>
    </message>
    <message>
        <source>連続再生 (C)</source>
        <translation>Play on (C)</translation>
    </message>
    <message>
        <source>繰り返し再生 (R)</source>
        <translation>Repeat (R)</translation>
    </message>
    <message>
        <source>すべての形式を探す(&amp;W)</source>
        <translation>Find all &amp;wave forms</translation>
    </message>
    <message>
        <source>ファイルの読み込みに失敗しました</source>
        <translation>Reading the file failed</translation>
    </message>
    <message>
        <source>ファイルを開けません</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>すべての形式を探しました</source>
        <translation>Scanned for all wave forms</translation>
    </message>
</context>
<context>
    <name>VoiceDetailsText</name>
    <message>
        <source>再生できません: %1</source>
        <translation>Cannot be played: %1</translation>
    </message>
</context>
<context>
    <name>VoiceList</name>
    <message>
        <source>番号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>形式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>周波数</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>ビット</source>
        <translation>Bits</translation>
    </message>
    <message>
        <source>時間</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>再生</source>
        <translation>Plays</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>形式の名前 (PCM, ADPCM, MP3, AAC, WMA ...) か、時間の範囲 (%1&gt;10, %1&lt;=2.5) で絞り込みます。空白で区切ると全部に合う音声だけが残ります。Ctrl+F でここへ、Esc で消去します。</source>
        <translation>Filters by the name of the format (PCM, ADPCM, MP3, AAC, WMA ...) or by a range of time (%1&gt;10, %1&lt;=2.5). Words separated by blanks keep only the voices that match them all. Ctrl+F comes here, Esc clears it.</translation>
    </message>
    <message>
        <source>一致する音声はありません: 形式の名前 (PCM, MP3 ...) か時間の範囲 (%1&gt;10) で絞り込めます</source>
        <translation>No voice matches: filter by the name of a format (PCM, MP3 ...) or a range of time (%1&gt;10)</translation>
    </message>
</context>
<context>
    <name>sonavik::VoiceListWindow</name>
    <message>
        <source>保存先のフォルダ</source>
        <translation>Folder to save into</translation>
    </message>
    <message>
        <source>絞り込み</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>選択した音声を保存...</source>
        <translation>Save the selected voices...</translation>
    </message>
    <message>
        <source>音声の一覧 - </source>
        <translation>Voice list - </translation>
    </message>
    <message>
        <source>再生できません: </source>
        <translation>Cannot be played: </translation>
    </message>
    <message>
        <source>%1個の音声を保存しました</source>
        <translation>Voices saved: %1</translation>
    </message>
    <message>
        <source>、%1個は失敗しました: </source>
        <translation>, failed: %1: </translation>
    </message>
    <message>
        <source>ドラッグできる音声は合計1 GiBまでです (選択した音声: %1 MiB)</source>
        <translation>A drag takes at most 1 GiB of voices (selected: %1 MiB)</translation>
    </message>
    <message>
        <source>ドラッグする音声を書き出せません: </source>
        <translation>Cannot write the dragged voices: </translation>
    </message>
    <message>
        <source>%1個の音声</source>
        <translation>Voices: %1</translation>
    </message>
    <message>
        <source>のうち%1個を表示</source>
        <translation>, shown: %1</translation>
    </message>
    <message>
        <source>、詳細を読み込み中 %1/%2</source>
        <translation>, reading details %1/%2</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>PCM WAVに変換して保存...</source>
        <translation>Save as PCM WAV...</translation>
    </message>
    <message>
        <source>FLACに変換して保存...</source>
        <translation>Save as FLAC...</translation>
    </message>
    <message>
        <source>変換して保存しています... %1/%2</source>
        <translation>Converting... %1/%2</translation>
    </message>
    <message>
        <source>中止しました: %1個の音声を変換して保存しました</source>
        <translation>Stopped: voices converted: %1</translation>
    </message>
    <message>
        <source>%1個の音声を変換して保存しました</source>
        <translation>Voices converted: %1</translation>
    </message>
</context>
<context>
    <name>sonavik::VoiceStrip</name>
    <message>
        <source>消音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>音を消す</source>
        <translation>Silence the sound</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
</context>
<context>
    <name>sonavik::WaveformView</name>
    <message>
        <source>クリックかドラッグでその位置へ、←→で5秒ずつ移動</source>
        <translation>Click or drag to go there; ← → move 5 seconds</translation>
    </message>
    <message>
        <source>読み込めません: </source>
        <translation>Cannot be read: </translation>
    </message>
    <message>
        <source>再生できません: </source>
        <translation>Cannot be played: </translation>
    </message>
    <message>
        <source>データが壊れているか途切れています</source>
        <translation>The data is damaged or cut short</translation>
    </message>
    <message>
        <source>ここで再生が終わります: </source>
        <translation>Playing ends here: </translation>
    </message>
    <message>
        <source>波形を読み込み中...</source>
        <translation>Reading the waveform...</translation>
    </message>
</context>
</TS>
