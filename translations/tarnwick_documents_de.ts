<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CGopherPictureDoc</name>
    <message>
        <source>The picture is larger than %1 MB, more than a picture window keeps: this is the part of it that came. Turn off &quot;Show pictures in Tarnwick&quot; in the options to fetch it as a file.</source>
        <translation>Das Bild ist größer als %1 MB und damit größer, als ein Bildfenster aufnimmt: Dies ist der Teil, der angekommen ist. Schalten Sie „Bilder in Tarnwick anzeigen“ in den Optionen aus, um es als Datei abzurufen.</translation>
    </message>
    <message>
        <source>The server sent no picture.</source>
        <translation>Der Server hat kein Bild gesendet.</translation>
    </message>
    <message>
        <source>Received %1 bytes, decoding the picture</source>
        <translation>%1 Bytes empfangen, das Bild wird dekodiert</translation>
    </message>
    <message>
        <source>The transfer was cut off: this is the part of the picture that came.</source>
        <translation>Die Übertragung wurde abgebrochen: Dies ist der Teil des Bildes, der angekommen ist.</translation>
    </message>
    <message>
        <source>The picture is damaged or incomplete: this is the part of it that could be decoded.</source>
        <translation>Das Bild ist beschädigt oder unvollständig: Dies ist der Teil, der dekodiert werden konnte.</translation>
    </message>
    <message>
        <source>Tarnwick cannot read this picture. &quot;Open with&quot; hands it to another program.</source>
        <extracomment>%1 is the decoder&apos;s own reason, in English</extracomment>
        <translation>Tarnwick kann dieses Bild nicht lesen. „Öffnen mit“ übergibt es einem anderen Programm.</translation>
    </message>
    <message>
        <source>Tarnwick cannot read this picture (%1). &quot;Open with&quot; hands it to another program.</source>
        <translation>Tarnwick kann dieses Bild nicht lesen (%1). „Öffnen mit“ übergibt es einem anderen Programm.</translation>
    </message>
    <message>
        <source>The picture is %1 × %2 pixels, more than the %3 megapixels Tarnwick shows. &quot;Open with&quot; hands it to another program.</source>
        <translation>Das Bild hat %1 × %2 Pixel, mehr als die %3 Megapixel, die Tarnwick anzeigt. „Öffnen mit“ übergibt es einem anderen Programm.</translation>
    </message>
    <message>
        <source>%1 × %2 pixels, %3, %4 bytes</source>
        <extracomment>%3 is the picture format (PNG, JPEG, ...)</extracomment>
        <translation>%1 × %2 Pixel, %3, %4 Bytes</translation>
    </message>
    <message>
        <source>Save Picture As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <source>Saved &apos;%1&apos; in %2 ... done</source>
        <translation>&apos;%1&apos; in %2 gespeichert ... fertig</translation>
    </message>
    <message>
        <source>Failed to create the file
%1
%2</source>
        <translation>Die Datei konnte nicht angelegt werden
%1
%2</translation>
    </message>
    <message>
        <source>Error writing the file
%1
%2</source>
        <translation>Fehler beim Schreiben der Datei
%1
%2</translation>
    </message>
    <message>
        <source>Write to file failed</source>
        <translation>Schreiben in die Datei fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>CGopherPictureView</name>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom in (+)</source>
        <translation>Vergrößern (+)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>Zoom out (-)</source>
        <translation>Verkleinern (-)</translation>
    </message>
    <message>
        <source>&amp;1:1</source>
        <translation>&amp;1:1</translation>
    </message>
    <message>
        <source>Actual size (1)</source>
        <translation>Originalgröße (1)</translation>
    </message>
    <message>
        <source>&amp;Fit</source>
        <translation>&amp;Einpassen</translation>
    </message>
    <message>
        <source>Fit to the window (F)</source>
        <translation>In das Fenster einpassen (F)</translation>
    </message>
    <message>
        <source>Open &amp;With...</source>
        <translation>Öffnen &amp;mit...</translation>
    </message>
    <message>
        <source>Hand the picture to the external viewer</source>
        <translation>Das Bild an das externe Anzeigeprogramm übergeben</translation>
    </message>
    <message>
        <source>Fit (%1%)</source>
        <extracomment>the zoom level when the picture is fitted to the window</extracomment>
        <translation>Eingepasst (%1%)</translation>
    </message>
    <message>
        <source>%1

Open it with the external viewer now?</source>
        <translation>%1

Jetzt mit dem externen Anzeigeprogramm öffnen?</translation>
    </message>
    <message>
        <source>Copied the picture</source>
        <translation>Bild kopiert</translation>
    </message>
    <message>
        <source>The picture could not be printed.</source>
        <translation>Das Bild konnte nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>Failed to create a file for the viewer in
%1</source>
        <translation>Für das Anzeigeprogramm konnte keine Datei angelegt werden in
%1</translation>
    </message>
    <message>
        <source>Running &apos;%1&apos;</source>
        <translation>&apos;%1&apos; wird ausgeführt</translation>
    </message>
</context>
<context>
    <name>CGopherTextDoc</name>
    <message>
        <source>Received %1 lines</source>
        <translation>%1 Zeilen empfangen</translation>
    </message>
    <message>
        <source>Received %1 lines, %2</source>
        <translation>%1 Zeilen empfangen, %2</translation>
    </message>
    <message>
        <source>Received %1 lines ... cut off</source>
        <translation>%1 Zeilen empfangen ... abgeschnitten</translation>
    </message>
    <message>
        <source>Received %1 lines ... done</source>
        <translation>%1 Zeilen empfangen ... fertig</translation>
    </message>
    <message>
        <source>Save Gopher Text File As</source>
        <translation>Gopher-Textdatei speichern unter</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>Textdateien (*.txt);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Failed to create text file
%1</source>
        <translation>Die Textdatei konnte nicht angelegt werden
%1</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>%1 wird gespeichert</translation>
    </message>
    <message>
        <source>Saved %1 lines</source>
        <translation>%1 Zeilen gespeichert</translation>
    </message>
    <message>
        <source>Saved &apos;%1&apos; in %2 ... done</source>
        <translation>&apos;%1&apos; in %2 gespeichert ... fertig</translation>
    </message>
    <message>
        <source>Error writing text file
%1
%2</source>
        <translation>Fehler beim Schreiben der Textdatei
%1
%2</translation>
    </message>
    <message>
        <source>Write to file failed</source>
        <translation>Schreiben in die Datei fehlgeschlagen</translation>
    </message>
    <message>
        <source>Text not found</source>
        <translation>Text nicht gefunden</translation>
    </message>
</context>
<context>
    <name>CGopherTextView</name>
    <message>
        <source>Marking %1:%2 %3 %4:%5</source>
        <extracomment>line:column of the first and the last character, and an arrow from where the marking began</extracomment>
        <translation>Markiere %1:%2 %3 %4:%5</translation>
    </message>
    <message>
        <source>What!!!??? Left mouse down is not expected</source>
        <translation>Was!!!??? Linke Maustaste hier nicht erwartet</translation>
    </message>
    <message>
        <source>Some other window has captured the mouse</source>
        <translation>Ein anderes Fenster hat die Maus belegt</translation>
    </message>
    <message>
        <source>Marked %1:%2 --&gt; %3:%4</source>
        <translation>Markiert %1:%2 --&gt; %3:%4</translation>
    </message>
</context>
<context>
    <name>CGopherXferDoc</name>
    <message>
        <source>Failed to create download file 
%1
%2</source>
        <translation>Die Download-Datei konnte nicht angelegt werden 
%1
%2</translation>
    </message>
    <message>
        <source>Unable to make a temp filename
Make sure the download and TMP directories exist</source>
        <translation>Es konnte kein temporärer Dateiname gebildet werden
Stellen Sie sicher, dass der Download- und der TMP-Ordner existieren</translation>
    </message>
    <message>
        <source>Select File for Gopher Download</source>
        <translation>Datei für den Gopher-Download wählen</translation>
    </message>
    <message>
        <source>%1.%2 KBytes/sec</source>
        <translation>%1,%2 KBytes/s</translation>
    </message>
    <message>
        <source>Error writing download file
%1
%2</source>
        <translation>Fehler beim Schreiben der Download-Datei
%1
%2</translation>
    </message>
    <message>
        <source>Download failed: %1</source>
        <translation>Download fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The reply ended after %1 of the %2 bytes it announced</source>
        <translation>Die Antwort endete nach %1 der %2 angekündigten Bytes</translation>
    </message>
    <message>
        <source>Received %1 bytes ... done</source>
        <translation>%1 Bytes empfangen ... fertig</translation>
    </message>
</context>
<context>
    <name>CQTextDoc</name>
    <message>
        <source>%1 GiB</source>
        <translation>%1 GiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>This implementation handles files of up to %1 lines and %2</source>
        <translation>Diese Version verarbeitet Dateien bis zu %1 Zeilen und %2</translation>
    </message>
</context>
<context>
    <name>CTextViewAccessible</name>
    <message>
        <source>Text, %1 lines</source>
        <translation>Text, %1 Zeilen</translation>
    </message>
</context>
<context>
    <name>CWinSockInfoDialog</name>
    <message>
        <source>WinSock Information</source>
        <translation>WinSock-Informationen</translation>
    </message>
    <message>
        <source>Windows Sockets Version: </source>
        <translation>Windows-Sockets-Version: </translation>
    </message>
    <message>
        <source>Highest version: </source>
        <translation>Höchste Version: </translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>System Status:</source>
        <translation>Systemstatus:</translation>
    </message>
    <message>
        <source>Max Sockets: </source>
        <translation>Max. Sockets: </translation>
    </message>
    <message>
        <source>Max Datagram Length: </source>
        <translation>Max. Datagrammlänge: </translation>
    </message>
</context>
<context>
    <name>CXferView</name>
    <message>
        <source>&amp;View file when transfer is complete</source>
        <translation>Datei nach der Übertragung &amp;anzeigen</translation>
    </message>
    <message>
        <source>&amp;Save file for later use</source>
        <translation>Datei zur späteren Verwendung &amp;speichern</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>KBytes/sec</source>
        <translation>KBytes/s</translation>
    </message>
    <message>
        <source>%1 bytes, download failed</source>
        <translation>%1 Bytes, Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Datei:</translation>
    </message>
    <message>
        <source>Bytes xfer&apos;d:</source>
        <translation>Übertragene Bytes:</translation>
    </message>
    <message>
        <source>Xfer rate:</source>
        <translation>Übertragungsrate:</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Bytes</translation>
    </message>
    <message>
        <source>%1 bytes, %2</source>
        <translation>%1 Bytes, %2</translation>
    </message>
    <message>
        <source>%1 bytes, cut off</source>
        <translation>%1 Bytes, abgeschnitten</translation>
    </message>
    <message>
        <source>%1 bytes ... done</source>
        <translation>%1 Bytes ... fertig</translation>
    </message>
    <message>
        <source>Running &apos;%1&apos;</source>
        <translation>&apos;%1&apos; wird ausgeführt</translation>
    </message>
</context>
<context>
    <name>DownloadNaming</name>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Zip (*.zip);;Executables (*.exe);;</source>
        <translation>Zip (*.zip);;Ausführbare Dateien (*.exe);;</translation>
    </message>
    <message>
        <source>Unix uuencoded (*.uue);;</source>
        <translation>Unix-uuencodiert (*.uue);;</translation>
    </message>
</context>
</TS>
