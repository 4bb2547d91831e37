<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CGopherDir</name>
    <message>
        <source>This directory is larger than %1 MB; only its first %2 items are shown.</source>
        <translation>Dieses Verzeichnis ist größer als %1 MB; nur seine ersten %2 Einträge werden angezeigt.</translation>
    </message>
    <message>
        <source>This directory has more than %1 items; only the first %1 are shown.</source>
        <translation>Dieses Verzeichnis hat mehr als %1 Einträge; nur die ersten %1 werden angezeigt.</translation>
    </message>
    <message>
        <source>Received %1 menu items ... done</source>
        <translation>%1 Menüeinträge empfangen ... fertig</translation>
    </message>
    <message>
        <source>Received %1 menu items, %2</source>
        <translation>%1 Menüeinträge empfangen, %2</translation>
    </message>
    <message>
        <source>Received %1 menu items</source>
        <translation>%1 Menüeinträge empfangen</translation>
    </message>
    <message>
        <source>Hm ... this directory SEEMS empty (received %1 bytes)</source>
        <translation>Hm ... dieses Verzeichnis SCHEINT leer zu sein (%1 Bytes empfangen)</translation>
    </message>
    <message>
        <source>Retrying directory ...</source>
        <translation>Verzeichnis wird erneut abgerufen ...</translation>
    </message>
    <message>
        <source>Text not found</source>
        <translation>Text nicht gefunden</translation>
    </message>
</context>
<context>
    <name>CGopherDirView</name>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Directory has invalid selection</source>
        <translation>Das Verzeichnis hat eine ungültige Auswahl</translation>
    </message>
    <message>
        <source>Couldn&apos;t retrieve bookmark associated with dir item</source>
        <translation>Das Lesezeichen zum Verzeichniseintrag konnte nicht ermittelt werden</translation>
    </message>
    <message>
        <source>Double click has invalid selection</source>
        <translation>Der Doppelklick hat eine ungültige Auswahl</translation>
    </message>
    <message>
        <source>Couldn&apos;t retrieve bookmark</source>
        <translation>Das Lesezeichen konnte nicht ermittelt werden</translation>
    </message>
</context>
</TS>
