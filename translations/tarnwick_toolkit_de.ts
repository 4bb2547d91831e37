<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CPathBrowser</name>
    <message>
        <source>Browsing for %1</source>
        <extracomment>Title of the file dialog; %1 names what the field holds (&quot;GIF viewer&quot;)</extracomment>
        <translation>Nach %1 suchen</translation>
    </message>
    <message>
        <source>Programs (*);;All Files (*)</source>
        <extracomment>File-dialog filters: keep the patterns in brackets and the &quot;;;&quot; between them</extracomment>
        <translation>Programme (*);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>FieldChecks</name>
    <message>
        <source>Please enter an integer.</source>
        <translation>Bitte geben Sie eine ganze Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter an integer between %1 and %2.</source>
        <translation>Bitte geben Sie eine ganze Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Please enter a number.</source>
        <translation>Bitte geben Sie eine Zahl ein.</translation>
    </message>
    <message>
        <source>Please enter a number between %1 and %2.</source>
        <translation>Bitte geben Sie eine Zahl zwischen %1 und %2 ein.</translation>
    </message>
    <message>
        <source>Please enter no more than %1 characters.</source>
        <translation>Bitte geben Sie höchstens %1 Zeichen ein.</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>The help file %1 could not be read.</source>
        <translation>Die Hilfedatei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Index</source>
        <extracomment>The link from a help topic back to the list of topics</extracomment>
        <translation>Index</translation>
    </message>
    <message>
        <source>%1 Help - %2</source>
        <extracomment>%1 is the program&apos;s name and version, %2 the topic&apos;s title</extracomment>
        <translation>Hilfe zu %1 - %2</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <extracomment>%1 is the program&apos;s name and version</extracomment>
        <translation>Hilfe zu %1</translation>
    </message>
</context>
</TS>
