<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CHistoryListModel</name>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Last opened</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Times</source>
        <extracomment>how many times the entry was opened</extracomment>
        <translation>Aufrufe</translation>
    </message>
</context>
<context>
    <name>CHistoryStore</name>
    <message>
        <source>The history file &quot;%1&quot; is larger than Tarnwick reads (%2 MB); only the newest entries at its start were kept.</source>
        <translation>Die Verlaufsdatei „%1“ ist größer, als Tarnwick liest (%2 MB); nur die neuesten Einträge an ihrem Anfang wurden behalten.</translation>
    </message>
    <message>
        <source>The history file &quot;%1&quot; is not in Tarnwick&apos;s history format. It was renamed to &quot;%2&quot; and a new history begins.</source>
        <translation>Die Verlaufsdatei „%1“ ist nicht im Verlaufsformat von Tarnwick. Sie wurde in „%2“ umbenannt, und ein neuer Verlauf beginnt.</translation>
    </message>
    <message>
        <source>The history file &quot;%1&quot; is not in Tarnwick&apos;s history format, and it could not be renamed. A new history will replace it.</source>
        <translation>Die Verlaufsdatei „%1“ ist nicht im Verlaufsformat von Tarnwick und konnte nicht umbenannt werden. Ein neuer Verlauf wird sie ersetzen.</translation>
    </message>
    <message>
        <source>The history file &quot;%1&quot; is not a regular file. The history of this run cannot be saved.</source>
        <translation>Die Verlaufsdatei „%1“ ist keine reguläre Datei. Der Verlauf dieser Sitzung kann nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The history file &quot;%1&quot; could not be read: %2</source>
        <translation>Die Verlaufsdatei „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The history could not be saved: the lock file &quot;%1.lock&quot; cannot be made.</source>
        <translation>Der Verlauf konnte nicht gespeichert werden: Die Sperrdatei „%1.lock“ lässt sich nicht anlegen.</translation>
    </message>
    <message>
        <source>The history could not be saved in &quot;%1&quot;: %2</source>
        <translation>Der Verlauf konnte nicht in „%1“ gespeichert werden: %2</translation>
    </message>
</context>
<context>
    <name>CHistoryWindow</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Type to filter by title or URL</source>
        <translation>Tippen, um nach Titel oder URL zu filtern</translation>
    </message>
    <message>
        <source>History entries</source>
        <translation>Verlaufseinträge</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>C&amp;lear All...</source>
        <translation>&amp;Alle löschen...</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>%1 of %2 entries</source>
        <translation>%1 von %2 Einträgen</translation>
    </message>
    <message>
        <source>Clear the whole history (%1 entries)?</source>
        <translation>Den ganzen Verlauf löschen (%1 Einträge)?</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the clipboard ...
another application must have it</source>
        <translation>Die Zwischenablage konnte nicht geöffnet werden ...
eine andere Anwendung muss sie belegen</translation>
    </message>
    <message>
        <source>Couldn&apos;t store text in the clipboard ...</source>
        <translation>Der Text konnte nicht in der Zwischenablage abgelegt werden ...</translation>
    </message>
</context>
</TS>
