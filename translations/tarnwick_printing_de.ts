<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CDownloadedFiles</name>
    <message>
        <source>%1 marked %2, %3 bytes</source>
        <extracomment>%1 is the number of files marked for deletion, %2 the word &quot;file&quot; or &quot;files&quot;, %3 their size</extracomment>
        <translation>%1 markierte %2, %3 Bytes</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>files</source>
        <translation>Dateien</translation>
    </message>
</context>
<context>
    <name>CDownloadedFilesDialog</name>
    <message>
        <source>Downloaded Files</source>
        <translation>Heruntergeladene Dateien</translation>
    </message>
    <message>
        <source>Delete Now</source>
        <translation>Jetzt löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Marked files will be deleted when Tarnwick exits</source>
        <translation>Markierte Dateien werden beim Beenden von Tarnwick gelöscht</translation>
    </message>
    <message>
        <source>Select a file to change this setting:</source>
        <translation>Wählen Sie eine Datei, um diese Einstellung zu ändern:</translation>
    </message>
</context>
<context>
    <name>CPageSetupDialog</name>
    <message>
        <source>Printed Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>Print the &amp;Header</source>
        <translation>&amp;Kopfzeile drucken</translation>
    </message>
    <message>
        <source>Print the &amp;Footer</source>
        <translation>&amp;Fußzeile drucken</translation>
    </message>
    <message>
        <source>Margins:</source>
        <translation>Ränder:</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <extracomment>margins, in inches</extracomment>
        <translation>&amp;Oben:</translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation>&amp;Unten:</translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>&amp;Links:</translation>
    </message>
    <message>
        <source>&amp;Right:</source>
        <translation>&amp;Rechts:</translation>
    </message>
</context>
<context>
    <name>CPrintManager</name>
    <message>
        <source>This document is not completely downloaded.
Select &apos;OK&apos; to print or preview anyway,
otherwise select &apos;Cancel&apos;</source>
        <translation>Dieses Dokument ist nicht vollständig heruntergeladen.
Wählen Sie „OK“, um trotzdem zu drucken oder die Vorschau zu zeigen,
andernfalls „Abbrechen“</translation>
    </message>
    <message>
        <source>Can&apos;t get text metrics for printer</source>
        <translation>Die Textmaße des Druckers sind nicht zu ermitteln</translation>
    </message>
    <message>
        <source>The print job could not be started.</source>
        <translation>Der Druckauftrag konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Page %1</source>
        <extracomment>the footer of a printed page</extracomment>
        <translation>Seite %1</translation>
    </message>
</context>
</TS>
