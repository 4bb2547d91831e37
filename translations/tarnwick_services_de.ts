<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CBoolSearch</name>
    <message>
        <source>Please enter a search pattern</source>
        <translation>Bitte geben Sie ein Suchmuster ein</translation>
    </message>
    <message>
        <source>You used one of the search operators
AND, OR, NOT or ADJ.  Each of these requires two
arguments, for example:
University AND Quenby</source>
        <translation>Sie haben einen der Suchoperatoren
AND, OR, NOT oder ADJ verwendet.  Jeder davon braucht zwei
Argumente, zum Beispiel:
University AND Quenby</translation>
    </message>
</context>
<context>
    <name>CPhoneText</name>
    <message>
        <source>Received %1 fields</source>
        <translation>%1 Felder empfangen</translation>
    </message>
    <message>
        <source>Received %1 responses</source>
        <translation>%1 Antworten empfangen</translation>
    </message>
    <message>
        <source>%1 ... cut off at %2 lines</source>
        <extracomment>%1 is &quot;Received ... responses&quot; (or fields)</extracomment>
        <translation>%1 ... bei %2 Zeilen abgeschnitten</translation>
    </message>
    <message>
        <source>%1 ... done</source>
        <extracomment>%1 is &quot;Received ... responses&quot; (or fields)</extracomment>
        <translation>%1 ... fertig</translation>
    </message>
    <message>
        <source>Text not found</source>
        <translation>Text nicht gefunden</translation>
    </message>
</context>
<context>
    <name>CPhoneView</name>
    <message>
        <source>Search for:</source>
        <translation>Suchen nach:</translation>
    </message>
    <message>
        <source>Fields:</source>
        <translation>Felder:</translation>
    </message>
    <message>
        <source>  Search  </source>
        <translation>  Suchen  </translation>
    </message>
    <message>
        <source>Responses</source>
        <translation>Antworten</translation>
    </message>
    <message>
        <source>The CSO responses list is out of space</source>
        <translation>Die Liste der CSO-Antworten ist voll</translation>
    </message>
    <message>
        <source>Phone list has invalid selection</source>
        <translation>Die Auswahl in der Telefonliste ist ungültig</translation>
    </message>
</context>
<context>
    <name>CSearchView</name>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Search words</source>
        <translation>Suchwörter</translation>
    </message>
    <message>
        <source>Search for documents containing one or more of the following:</source>
        <translation>Nach Dokumenten suchen, die eines oder mehrere der folgenden Wörter enthalten:</translation>
    </message>
</context>
<context>
    <name>CTelnetPathDialog</name>
    <message>
        <source>Edit Path to Telnet &amp; 3270 Programs</source>
        <translation>Pfad zu den Telnet- und 3270-Programmen bearbeiten</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Telnet program:</source>
        <translation>Telnet-Programm:</translation>
    </message>
    <message>
        <source>3270 program:</source>
        <translation>3270-Programm:</translation>
    </message>
    <message>
        <source>Select a view:</source>
        <translation>Ansicht auswählen:</translation>
    </message>
    <message>
        <source>Extended telnet views:</source>
        <translation>Erweiterte Telnet-Ansichten:</translation>
    </message>
    <message>
        <source>Telnet Program</source>
        <translation>Telnet-Programm</translation>
    </message>
    <message>
        <source>3270 Emulator</source>
        <translation>3270-Emulator</translation>
    </message>
    <message>
        <source>Please select a view first</source>
        <translation>Bitte wählen Sie zuerst eine Ansicht aus</translation>
    </message>
    <message>
        <source>Please click in path text window first!</source>
        <translation>Bitte klicken Sie zuerst in ein Pfadfeld!</translation>
    </message>
</context>
<context>
    <name>CTelnetText</name>
    <message>
        <source>No special instructions</source>
        <translation>Keine besonderen Hinweise</translation>
    </message>
    <message>
        <source>Hint: use %1</source>
        <extracomment>%1 is the login name the item gives</extracomment>
        <translation>Hinweis: Verwenden Sie %1</translation>
    </message>
    <message>
        <source>The host name &apos;%1&apos; is not valid: a host name never begins with &apos;-&apos;.
The terminal program was not started.</source>
        <translation>Der Hostname &apos;%1&apos; ist ungültig: Ein Hostname beginnt nie mit &apos;-&apos;.
Das Terminalprogramm wurde nicht gestartet.</translation>
    </message>
    <message>
        <source>Running &apos;%1&apos;</source>
        <translation>&apos;%1&apos; wird ausgeführt</translation>
    </message>
</context>
<context>
    <name>CTelnetView</name>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>Using host %1 port %2</source>
        <translation>Host %1, Port %2</translation>
    </message>
</context>
</TS>
