<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>HelpTopic</name>
    <message>
        <source>Tarnwick Help Index</source>
        <translation>Tarnwick-Hilfe: Index</translation>
    </message>
    <message>
        <source>Creating a socket</source>
        <translation>Einen Socket anlegen</translation>
    </message>
    <message>
        <source>Looking up a host name</source>
        <translation>Einen Hostnamen auflösen</translation>
    </message>
    <message>
        <source>The host lookup reply</source>
        <translation>Die Antwort der Hostnamen-Auflösung</translation>
    </message>
    <message>
        <source>Connecting to a server</source>
        <translation>Verbindung mit einem Server herstellen</translation>
    </message>
    <message>
        <source>Connection failure</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Sending the request</source>
        <translation>Die Anfrage senden</translation>
    </message>
    <message>
        <source>Error reply from the server</source>
        <translation>Fehlerantwort des Servers</translation>
    </message>
    <message>
        <source>The clipboard</source>
        <translation>Die Zwischenablage</translation>
    </message>
    <message>
        <source>Starting the network layer</source>
        <translation>Die Netzwerkschicht starten</translation>
    </message>
    <message>
        <source>Saving a text document</source>
        <translation>Ein Textdokument speichern</translation>
    </message>
    <message>
        <source>Choosing a file for a download</source>
        <translation>Eine Datei für einen Download wählen</translation>
    </message>
    <message>
        <source>New Gopher Item</source>
        <translation>Neuer Gopher-Eintrag</translation>
    </message>
    <message>
        <source>Home Gopher</source>
        <translation>Zum Gopher-Heimatserver</translation>
    </message>
    <message>
        <source>Fetch Item</source>
        <translation>Eintrag abrufen</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel All</source>
        <translation>Alle abbrechen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Find again</source>
        <translation>Weitersuchen</translation>
    </message>
    <message>
        <source>Fetch Item As</source>
        <translation>Eintrag abrufen als</translation>
    </message>
    <message>
        <source>Back track</source>
        <translation>Eine Ebene zurück</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Get Bookmark Root</source>
        <translation>Lesezeichen-Wurzel abrufen</translation>
    </message>
    <message>
        <source>Directory Window font</source>
        <translation>Schrift der Verzeichnisfenster</translation>
    </message>
    <message>
        <source>Text Window font</source>
        <translation>Schrift der Textfenster</translation>
    </message>
    <message>
        <source>Use Printer Font</source>
        <translation>Druckerschrift verwenden</translation>
    </message>
    <message>
        <source>Add Bookmark</source>
        <translation>Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Edit Bookmarks</source>
        <translation>Lesezeichen bearbeiten</translation>
    </message>
    <message>
        <source>Show WinSock Info</source>
        <translation>WinSock-Informationen anzeigen</translation>
    </message>
    <message>
        <source>Home Gopher Server</source>
        <translation>Gopher-Heimatserver</translation>
    </message>
    <message>
        <source>Local Directories</source>
        <translation>Lokale Ordner</translation>
    </message>
    <message>
        <source>Viewers</source>
        <translation>Anzeigeprogramme</translation>
    </message>
    <message>
        <source>Phone Window font</source>
        <translation>Schrift der Telefonbuchfenster</translation>
    </message>
    <message>
        <source>Printer font</source>
        <translation>Druckerschrift</translation>
    </message>
    <message>
        <source>Telnet/3270 Path</source>
        <translation>Telnet/3270-Pfad</translation>
    </message>
    <message>
        <source>Trusted Certificates</source>
        <translation>Vertrauenswürdige Zertifikate</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Dateien löschen</translation>
    </message>
    <message>
        <source>Info on Item</source>
        <translation>Informationen zum Eintrag</translation>
    </message>
    <message>
        <source>Edit Views</source>
        <translation>Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Preferred View</source>
        <translation>Bevorzugte Ansicht</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>User Options</source>
        <translation>Benutzeroptionen</translation>
    </message>
    <message>
        <source>Categories</source>
        <translation>Kategorien</translation>
    </message>
    <message>
        <source>Ask Form font</source>
        <translation>Schrift der Eingabeformulare</translation>
    </message>
    <message>
        <source>Fetch Bookmark</source>
        <translation>Lesezeichen abrufen</translation>
    </message>
    <message>
        <source>Add Directory Bookmark</source>
        <translation>Verzeichnis-Lesezeichen hinzufügen</translation>
    </message>
    <message>
        <source>Encoding: Automatic</source>
        <translation>Zeichenkodierung: Automatisch</translation>
    </message>
    <message>
        <source>Encoding: UTF-8</source>
        <translation>Zeichenkodierung: UTF-8</translation>
    </message>
    <message>
        <source>Encoding: Latin-1</source>
        <translation>Zeichenkodierung: Latin-1</translation>
    </message>
    <message>
        <source>Encoding: Windows-1252</source>
        <translation>Zeichenkodierung: Windows-1252</translation>
    </message>
    <message>
        <source>Encoding: CP437</source>
        <translation>Zeichenkodierung: CP437</translation>
    </message>
    <message>
        <source>Encoding: ISO-8859-15</source>
        <translation>Zeichenkodierung: ISO-8859-15</translation>
    </message>
    <message>
        <source>Encoding: ISO-8859-2</source>
        <translation>Zeichenkodierung: ISO-8859-2</translation>
    </message>
    <message>
        <source>Encoding: Windows-1250</source>
        <translation>Zeichenkodierung: Windows-1250</translation>
    </message>
    <message>
        <source>Encoding: ISO-8859-5</source>
        <translation>Zeichenkodierung: ISO-8859-5</translation>
    </message>
    <message>
        <source>Encoding: Windows-1251</source>
        <translation>Zeichenkodierung: Windows-1251</translation>
    </message>
    <message>
        <source>Encoding: KOI8-R</source>
        <translation>Zeichenkodierung: KOI8-R</translation>
    </message>
    <message>
        <source>Encoding: KOI8-U</source>
        <translation>Zeichenkodierung: KOI8-U</translation>
    </message>
    <message>
        <source>Encoding: ISO-8859-7</source>
        <translation>Zeichenkodierung: ISO-8859-7</translation>
    </message>
    <message>
        <source>Encoding: CP850</source>
        <translation>Zeichenkodierung: CP850</translation>
    </message>
    <message>
        <source>Encoding: Mac OS Roman</source>
        <translation>Zeichenkodierung: Mac OS Roman</translation>
    </message>
    <message>
        <source>Encoding: Shift_JIS</source>
        <translation>Zeichenkodierung: Shift_JIS</translation>
    </message>
    <message>
        <source>Encoding: EUC-JP</source>
        <translation>Zeichenkodierung: EUC-JP</translation>
    </message>
    <message>
        <source>Encoding: GB18030</source>
        <translation>Zeichenkodierung: GB18030</translation>
    </message>
    <message>
        <source>Encoding: Big5</source>
        <translation>Zeichenkodierung: Big5</translation>
    </message>
    <message>
        <source>Encoding: EUC-KR</source>
        <translation>Zeichenkodierung: EUC-KR</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Save Item</source>
        <translation>Eintrag speichern</translation>
    </message>
    <message>
        <source>Page Setup</source>
        <translation>Seite einrichten</translation>
    </message>
    <message>
        <source>Print Setup</source>
        <translation>Drucker einrichten</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Druckvorschau</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copy as Bytes</source>
        <translation>Als Bytes kopieren</translation>
    </message>
    <message>
        <source>Arrange Icons</source>
        <translation>Symbole anordnen</translation>
    </message>
    <message>
        <source>Cascade</source>
        <translation>Überlappend</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>Nebeneinander</translation>
    </message>
    <message>
        <source>About Tarnwick</source>
        <translation>Über Tarnwick</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Help Index</source>
        <translation>Hilfethemen</translation>
    </message>
    <message>
        <source>Using Help</source>
        <translation>Hilfe verwenden</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Next Pane</source>
        <translation>Nächster Fensterbereich</translation>
    </message>
    <message>
        <source>Previous Pane</source>
        <translation>Vorheriger Fensterbereich</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>Statusleiste</translation>
    </message>
    <message>
        <source>Context help</source>
        <translation>Kontexthilfe</translation>
    </message>
    <message>
        <source>WinSock Information</source>
        <translation>WinSock-Informationen</translation>
    </message>
    <message>
        <source>Item Information</source>
        <translation>Eintragsinformationen</translation>
    </message>
    <message>
        <source>Printed Page Setup</source>
        <translation>Druckseite einrichten</translation>
    </message>
    <message>
        <source>Downloaded Files</source>
        <translation>Heruntergeladene Dateien</translation>
    </message>
    <message>
        <source>Edit Path to Telnet &amp; 3270 Programs</source>
        <translation>Pfad zu den Telnet- und 3270-Programmen bearbeiten</translation>
    </message>
    <message>
        <source>Fetch this Gopher Item</source>
        <translation>Diesen Gopher-Eintrag abrufen</translation>
    </message>
    <message>
        <source>Home Gopher Server(s)</source>
        <translation>Gopher-Heimatserver</translation>
    </message>
    <message>
        <source>Bookmark Editor</source>
        <translation>Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>Select Extended View</source>
        <translation>Erweiterte Ansicht wählen</translation>
    </message>
    <message>
        <source>Extended Views</source>
        <translation>Erweiterte Ansichten</translation>
    </message>
    <message>
        <source>Rank Extended Views by User Preference</source>
        <translation>Erweiterte Ansichten nach Vorliebe ordnen</translation>
    </message>
    <message>
        <source>Bookmark Categories</source>
        <translation>Lesezeichen-Kategorien</translation>
    </message>
    <message>
        <source>Fetch a Stored Bookmark</source>
        <translation>Ein gespeichertes Lesezeichen abrufen</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;New Gopher Item...	Ctrl+N</source>
        <translation>&amp;Neuer Gopher-Eintrag...	Ctrl+N</translation>
    </message>
    <message>
        <source>&amp;Home Gopher	Ctrl+H</source>
        <translation>Zum Gopher-&amp;Heimatserver	Ctrl+H</translation>
    </message>
    <message>
        <source>&amp;Fetch Item...</source>
        <translation>Eintrag abru&amp;fen...</translation>
    </message>
    <message>
        <source>Fetch Item &amp;As...</source>
        <translation>Eintrag abrufen &amp;als...</translation>
    </message>
    <message>
        <source>&amp;Info on Item...	Ctrl+I</source>
        <translation>&amp;Informationen zum Eintrag...	Ctrl+I</translation>
    </message>
    <message>
        <source>&amp;Reload	F5</source>
        <translation>Neu &amp;laden	F5</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Cancel A&amp;ll</source>
        <translation>All&amp;e abbrechen</translation>
    </message>
    <message>
        <source>&amp;Save Item	Ctrl+S</source>
        <translation>Eintrag &amp;speichern	Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Delete Files...</source>
        <translation>Dateien l&amp;öschen...</translation>
    </message>
    <message>
        <source>&amp;Print...	Ctrl+P</source>
        <translation>&amp;Drucken...	Ctrl+P</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Druck&amp;vorschau</translation>
    </message>
    <message>
        <source>Print Se&amp;tup...</source>
        <translation>Drucker ein&amp;richten...</translation>
    </message>
    <message>
        <source>Pa&amp;ge Setup...</source>
        <translation>Sei&amp;te einrichten...</translation>
    </message>
    <message>
        <source>E&amp;xit	Alt+F4</source>
        <translation>&amp;Beenden	Alt+F4</translation>
    </message>
    <message>
        <source>&amp;Copy	Ctrl+C</source>
        <translation>&amp;Kopieren	Ctrl+C</translation>
    </message>
    <message>
        <source>Copy as &amp;Bytes</source>
        <translation>Als &amp;Bytes kopieren</translation>
    </message>
    <message>
        <source>&amp;Find...	Ctrl+F</source>
        <translation>&amp;Suchen...	Ctrl+F</translation>
    </message>
    <message>
        <source>Find &amp;again	F3</source>
        <translation>&amp;Weitersuchen	F3</translation>
    </message>
    <message>
        <source>&amp;Fetch...</source>
        <translation>&amp;Abrufen...</translation>
    </message>
    <message>
        <source>&amp;Add Bookmark...</source>
        <translation>Lesezeichen &amp;hinzufügen...</translation>
    </message>
    <message>
        <source>Add &amp;Directory Bookmark...</source>
        <translation>&amp;Verzeichnis-Lesezeichen hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Edit Bookmarks...</source>
        <translation>Lesezeichen &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>Get Bookmark &amp;Root</source>
        <translation>Lesezeichen-&amp;Wurzel abrufen</translation>
    </message>
    <message>
        <source>&amp;Categories...</source>
        <translation>&amp;Kategorien...</translation>
    </message>
    <message>
        <source>&amp;Home Gopher Server...</source>
        <translation>Gopher-&amp;Heimatserver...</translation>
    </message>
    <message>
        <source>Local &amp;Directories...</source>
        <translation>Lokale &amp;Ordner...</translation>
    </message>
    <message>
        <source>&amp;Viewers...</source>
        <translation>&amp;Anzeigeprogramme...</translation>
    </message>
    <message>
        <source>&amp;Telnet/3270 Path...</source>
        <translation>&amp;Telnet/3270-Pfad...</translation>
    </message>
    <message>
        <source>Trusted &amp;Certificates...</source>
        <translation>&amp;Vertrauenswürdige Zertifikate...</translation>
    </message>
    <message>
        <source>&amp;Directory Window...</source>
        <translation>&amp;Verzeichnisfenster...</translation>
    </message>
    <message>
        <source>&amp;Text Window...</source>
        <translation>&amp;Textfenster...</translation>
    </message>
    <message>
        <source>P&amp;hone Window...</source>
        <translation>Tele&amp;fonbuchfenster...</translation>
    </message>
    <message>
        <source>&amp;Ask Form...</source>
        <translation>&amp;Eingabeformular...</translation>
    </message>
    <message>
        <source>&amp;Printer...</source>
        <translation>&amp;Drucker...</translation>
    </message>
    <message>
        <source>&amp;Use Printer Font</source>
        <translation>Drucker&amp;schrift verwenden</translation>
    </message>
    <message>
        <source>&amp;Edit Views...</source>
        <translation>&amp;Ansichten bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Preferred View...</source>
        <translation>&amp;Bevorzugte Ansicht...</translation>
    </message>
    <message>
        <source>&amp;Languages...</source>
        <translation>&amp;Sprachen...</translation>
    </message>
    <message>
        <source>&amp;User Options...</source>
        <translation>&amp;Benutzeroptionen...</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>&amp;Arrange Icons</source>
        <translation>&amp;Symbole anordnen</translation>
    </message>
    <message>
        <source>Back t&amp;rack</source>
        <translation>Eine Ebene &amp;zurück</translation>
    </message>
    <message>
        <source>Bac&amp;k	Alt+Left</source>
        <translation>Zu&amp;rück	Alt+Left</translation>
    </message>
    <message>
        <source>For&amp;ward	Alt+Right</source>
        <translation>&amp;Vorwärts	Alt+Right</translation>
    </message>
    <message>
        <source>&amp;History...	Ctrl+Shift+H</source>
        <translation>Ver&amp;lauf...	Ctrl+Shift+H</translation>
    </message>
    <message>
        <source>Tool&amp;bar</source>
        <translation>&amp;Werkzeugleiste</translation>
    </message>
    <message>
        <source>&amp;Status Bar</source>
        <translation>S&amp;tatusleiste</translation>
    </message>
    <message>
        <source>&amp;Index</source>
        <translation>&amp;Hilfethemen</translation>
    </message>
    <message>
        <source>&amp;Using Help</source>
        <translation>Hilfe &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;Context help</source>
        <translation>&amp;Kontexthilfe</translation>
    </message>
    <message>
        <source>Show &amp;WinSock Info...</source>
        <translation>&amp;WinSock-Informationen anzeigen...</translation>
    </message>
    <message>
        <source>&amp;About Tarnwick...</source>
        <translation>Ü&amp;ber Tarnwick...</translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation>&amp;Automatisch</translation>
    </message>
    <message>
        <source>&amp;UTF-8</source>
        <translation>&amp;UTF-8</translation>
    </message>
    <message>
        <source>&amp;Latin-1 (ISO-8859-1)</source>
        <translation>&amp;Latin-1 (ISO-8859-1)</translation>
    </message>
    <message>
        <source>&amp;Windows-1252</source>
        <translation>&amp;Windows-1252</translation>
    </message>
    <message>
        <source>&amp;CP437 (DOS)</source>
        <translation>&amp;CP437 (DOS)</translation>
    </message>
    <message>
        <source>Western with euro (ISO-8859-&amp;15)</source>
        <translation>Westeuropäisch mit Euro (ISO-8859-&amp;15)</translation>
    </message>
    <message>
        <source>Central European (ISO-8859-&amp;2)</source>
        <translation>Mitteleuropäisch (ISO-8859-&amp;2)</translation>
    </message>
    <message>
        <source>Central European (Windows-125&amp;0)</source>
        <translation>Mitteleuropäisch (Windows-125&amp;0)</translation>
    </message>
    <message>
        <source>Cyrillic (ISO-8859-&amp;5)</source>
        <translation>Kyrillisch (ISO-8859-&amp;5)</translation>
    </message>
    <message>
        <source>&amp;Cyrillic (Windows-1251)</source>
        <translation>K&amp;yrillisch (Windows-1251)</translation>
    </message>
    <message>
        <source>Cyrillic (&amp;KOI8-R)</source>
        <translation>Kyrillisch (&amp;KOI8-R)</translation>
    </message>
    <message>
        <source>Ukrainian (KOI8-&amp;U)</source>
        <translation>Ukrainisch (KOI8-&amp;U)</translation>
    </message>
    <message>
        <source>Greek (ISO-8859-&amp;7)</source>
        <translation>Griechisch (ISO-8859-&amp;7)</translation>
    </message>
    <message>
        <source>DOS Western (CP&amp;850)</source>
        <translation>DOS Westeuropäisch (CP&amp;850)</translation>
    </message>
    <message>
        <source>&amp;Mac OS Roman</source>
        <translation>&amp;Mac OS Roman</translation>
    </message>
    <message>
        <source>Japanese (&amp;Shift_JIS)</source>
        <translation>Japanisch (&amp;Shift_JIS)</translation>
    </message>
    <message>
        <source>Japanese (&amp;EUC-JP)</source>
        <translation>Japanisch (&amp;EUC-JP)</translation>
    </message>
    <message>
        <source>Chinese (&amp;GB18030)</source>
        <translation>Chinesisch (&amp;GB18030)</translation>
    </message>
    <message>
        <source>Chinese (&amp;Big5)</source>
        <translation>Chinesisch (&amp;Big5)</translation>
    </message>
    <message>
        <source>Korean (EUC-K&amp;R)</source>
        <translation>Koreanisch (EUC-K&amp;R)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;nsicht</translation>
    </message>
    <message>
        <source>&amp;Encoding</source>
        <extracomment>Submenu of View: the character set a server&apos;s texts are read in</extracomment>
        <translation>&amp;Zeichenkodierung</translation>
    </message>
    <message>
        <source>&amp;More</source>
        <extracomment>Submenu of View/Encoding: the less common character sets</extracomment>
        <translation>W&amp;eitere</translation>
    </message>
    <message>
        <source>&amp;Bookmark</source>
        <translation>&amp;Lesezeichen</translation>
    </message>
    <message>
        <source>&amp;Configure</source>
        <translation>&amp;Konfigurieren</translation>
    </message>
    <message>
        <source>&amp;Fonts</source>
        <translation>&amp;Schriften</translation>
    </message>
    <message>
        <source>&amp;Extended Views</source>
        <translation>&amp;Erweiterte Ansichten</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Tarnwick 1.2</source>
        <translation>Tarnwick 1.2</translation>
    </message>
    <message>
        <source>Tarnwick is ready ... press F1 for help</source>
        <translation>Tarnwick ist bereit ... drücken Sie F1 für die Hilfe</translation>
    </message>
    <message>
        <source>Select an object on which to get Help</source>
        <translation>Wählen Sie ein Objekt, zu dem Sie Hilfe erhalten möchten</translation>
    </message>
    <message>
        <source>No error occurred.</source>
        <translation>Es ist kein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>An unspecified error occurred.</source>
        <translation>Es ist ein nicht näher bestimmter Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>The file could not be located.</source>
        <translation>Die Datei wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>All or part of the path is invalid.</source>
        <translation>Der Pfad ist ganz oder teilweise ungültig.</translation>
    </message>
    <message>
        <source>You cannot open any more files before closing some first.</source>
        <translation>Sie können keine weiteren Dateien öffnen, bevor Sie einige schließen.</translation>
    </message>
    <message>
        <source>You don&apos;t have the right permission to open that file.</source>
        <translation>Sie haben nicht die nötige Berechtigung, diese Datei zu öffnen.</translation>
    </message>
    <message>
        <source>There was an attempt to use an invalid file handle.</source>
        <translation>Es wurde versucht, ein ungültiges Datei-Handle zu verwenden.</translation>
    </message>
    <message>
        <source>The current working directory cannot be removed.</source>
        <translation>Das aktuelle Arbeitsverzeichnis kann nicht entfernt werden.</translation>
    </message>
    <message>
        <source>You cannot create any more files in this directory without deleting some first.</source>
        <translation>Sie können in diesem Ordner keine weiteren Dateien anlegen, ohne zuerst einige zu löschen.</translation>
    </message>
    <message>
        <source>There was an error while trying to set the file pointer.</source>
        <translation>Beim Setzen des Dateizeigers ist ein Fehler aufgetreten.</translation>
    </message>
    <message>
        <source>There was a hardware error, probably disk.</source>
        <translation>Es ist ein Hardwarefehler aufgetreten, vermutlich am Datenträger.</translation>
    </message>
    <message>
        <source>SHARE.EXE was not loaded, or part of the file is locked.</source>
        <translation>SHARE.EXE wurde nicht geladen, oder ein Teil der Datei ist gesperrt.</translation>
    </message>
    <message>
        <source>There was an attempt to lock part of the file that was already locked.</source>
        <translation>Es wurde versucht, einen bereits gesperrten Teil der Datei zu sperren.</translation>
    </message>
    <message>
        <source>The disk is full, you will have to do some cleanup first.</source>
        <translation>Der Datenträger ist voll, Sie müssen zuerst Platz schaffen.</translation>
    </message>
    <message>
        <source>The end of the file was reached.</source>
        <translation>Das Ende der Datei wurde erreicht.</translation>
    </message>
    <message>
        <source>Manually specify a gopher item to fetch</source>
        <translation>Einen abzurufenden Gopher-Eintrag von Hand angeben</translation>
    </message>
    <message>
        <source>Revisit your Home Gopher Server</source>
        <translation>Ihren Gopher-Heimatserver erneut aufrufen</translation>
    </message>
    <message>
        <source>Add a bookmark for this item</source>
        <translation>Ein Lesezeichen für diesen Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Open the bookmark editor</source>
        <translation>Den Lesezeichen-Editor öffnen</translation>
    </message>
    <message>
        <source>Show information provided by the WinSock vendor, including version, vendor ID, etc.</source>
        <translation>Informationen des WinSock-Herstellers anzeigen, darunter Version, Hersteller-ID usw.</translation>
    </message>
    <message>
        <source>Specify the server you will connect to at startup</source>
        <translation>Den Server angeben, mit dem beim Start eine Verbindung hergestellt wird</translation>
    </message>
    <message>
        <source>Specify the font to use for directory windows</source>
        <translation>Die Schrift für Verzeichnisfenster festlegen</translation>
    </message>
    <message>
        <source>Specify the font to use for text windows</source>
        <translation>Die Schrift für Textfenster festlegen</translation>
    </message>
    <message>
        <source>Specify default directories on your computer for downloading and for temp files</source>
        <translation>Standardordner auf Ihrem Computer für Downloads und temporäre Dateien festlegen</translation>
    </message>
    <message>
        <source>Edit paths for viewers (you can also use the Windows File Manager)</source>
        <translation>Pfade der Anzeigeprogramme bearbeiten (Sie können auch den Windows-Dateimanager verwenden)</translation>
    </message>
    <message>
        <source>Specify the font to be used for phone book windows</source>
        <translation>Die Schrift für Telefonbuchfenster festlegen</translation>
    </message>
    <message>
        <source>Specify the font to be used by the printer</source>
        <translation>Die Schrift für den Drucker festlegen</translation>
    </message>
    <message>
        <source>Use the printer font or the window&apos;s font</source>
        <translation>Die Druckerschrift oder die Schrift des Fensters verwenden</translation>
    </message>
    <message>
        <source>Set the path for your telnet and 3270 emulator programs</source>
        <translation>Den Pfad Ihrer Telnet- und 3270-Emulatorprogramme festlegen</translation>
    </message>
    <message>
        <source>Delete downloaded files</source>
        <translation>Heruntergeladene Dateien löschen</translation>
    </message>
    <message>
        <source>List the certificates you trust and remove the ones you no longer trust</source>
        <translation>Die Zertifikate auflisten, denen Sie vertrauen, und die entfernen, denen Sie nicht mehr vertrauen</translation>
    </message>
    <message>
        <source>Cancel network activity for the current window</source>
        <translation>Die Netzwerkaktivität des aktuellen Fensters abbrechen</translation>
    </message>
    <message>
        <source>Cancel all network activity currently in progress</source>
        <translation>Alle laufenden Netzwerkaktivitäten abbrechen</translation>
    </message>
    <message>
        <source>Fetch the selected item, perform a search, or submit a form</source>
        <translation>Den gewählten Eintrag abrufen, eine Suche ausführen oder ein Formular absenden</translation>
    </message>
    <message>
        <source>Show information on the current Gopher item</source>
        <translation>Informationen zum aktuellen Gopher-Eintrag anzeigen</translation>
    </message>
    <message>
        <source>Edit attributes of Gopher+ extended views</source>
        <translation>Attribute der erweiterten Gopher+-Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Rank extended views in your prefered order</source>
        <translation>Erweiterte Ansichten in Ihrer bevorzugten Reihenfolge ordnen</translation>
    </message>
    <message>
        <source>Edit POSIX language information used with exteded views</source>
        <translation>POSIX-Sprachangaben für erweiterte Ansichten bearbeiten</translation>
    </message>
    <message>
        <source>Specify several options that control Tarnwick&apos;s behavior</source>
        <translation>Verschiedene Optionen für das Verhalten von Tarnwick festlegen</translation>
    </message>
    <message>
        <source>Find text in the current window</source>
        <translation>Text im aktuellen Fenster suchen</translation>
    </message>
    <message>
        <source>Search again for text in the current window</source>
        <translation>Erneut nach Text im aktuellen Fenster suchen</translation>
    </message>
    <message>
        <source>Go to the top of this Gopher&apos;s outline</source>
        <translation>Zur obersten Ebene der Gliederung dieses Gophers wechseln</translation>
    </message>
    <message>
        <source>Fetch an item with control over the item type, etc.</source>
        <translation>Einen Eintrag abrufen und dabei den Eintragstyp usw. bestimmen</translation>
    </message>
    <message>
        <source>Create, delete, rename categories of bookmarks</source>
        <translation>Lesezeichen-Kategorien anlegen, löschen und umbenennen</translation>
    </message>
    <message>
        <source>Specify the font to be used for Ask forms</source>
        <translation>Die Schrift für Eingabeformulare festlegen</translation>
    </message>
    <message>
        <source>Fetch a stored bookmark more quickly than using the Bookmark Editor</source>
        <translation>Ein gespeichertes Lesezeichen schneller abrufen als über den Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>Refetch the current item from the network</source>
        <translation>Den aktuellen Eintrag erneut aus dem Netz abrufen</translation>
    </message>
    <message>
        <source>Backtrack one level in this Gopher&apos;s outline</source>
        <translation>Eine Ebene in der Gliederung dieses Gophers zurückgehen</translation>
    </message>
    <message>
        <source>Show the items you have opened, newest first</source>
        <translation>Die geöffneten Einträge anzeigen, die neuesten zuerst</translation>
    </message>
    <message>
        <source>Go back to the window this one was opened from</source>
        <translation>Zurück zu dem Fenster, aus dem dieses geöffnet wurde</translation>
    </message>
    <message>
        <source>Go forward again to the window you went back from</source>
        <translation>Wieder vorwärts zu dem Fenster, von dem Sie zurückgegangen sind</translation>
    </message>
    <message>
        <source>Add bookmark for the directory window</source>
        <translation>Ein Lesezeichen für das Verzeichnisfenster hinzufügen</translation>
    </message>
    <message>
        <source>Show valid UTF-8 as UTF-8 and anything else as Latin-1</source>
        <translation>Gültiges UTF-8 als UTF-8 und alles andere als Latin-1 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as UTF-8</source>
        <translation>Verzeichnisse und Texte dieses Servers als UTF-8 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Latin-1 (ISO-8859-1)</source>
        <translation>Verzeichnisse und Texte dieses Servers als Latin-1 (ISO-8859-1) anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Windows-1252</source>
        <translation>Verzeichnisse und Texte dieses Servers als Windows-1252 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts in the DOS character set, with its box-drawing characters</source>
        <translation>Verzeichnisse und Texte dieses Servers im DOS-Zeichensatz mit seinen Rahmenzeichen anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as ISO-8859-15</source>
        <translation>Verzeichnisse und Texte dieses Servers als ISO-8859-15 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as ISO-8859-2</source>
        <translation>Verzeichnisse und Texte dieses Servers als ISO-8859-2 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Windows-1250</source>
        <translation>Verzeichnisse und Texte dieses Servers als Windows-1250 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as ISO-8859-5</source>
        <translation>Verzeichnisse und Texte dieses Servers als ISO-8859-5 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Windows-1251</source>
        <translation>Verzeichnisse und Texte dieses Servers als Windows-1251 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as KOI8-R</source>
        <translation>Verzeichnisse und Texte dieses Servers als KOI8-R anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as KOI8-U</source>
        <translation>Verzeichnisse und Texte dieses Servers als KOI8-U anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as ISO-8859-7</source>
        <translation>Verzeichnisse und Texte dieses Servers als ISO-8859-7 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as CP850</source>
        <translation>Verzeichnisse und Texte dieses Servers als CP850 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Mac OS Roman</source>
        <translation>Verzeichnisse und Texte dieses Servers als Mac OS Roman anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Shift_JIS</source>
        <translation>Verzeichnisse und Texte dieses Servers als Shift_JIS anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as EUC-JP</source>
        <translation>Verzeichnisse und Texte dieses Servers als EUC-JP anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as GB18030</source>
        <translation>Verzeichnisse und Texte dieses Servers als GB18030 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as Big5</source>
        <translation>Verzeichnisse und Texte dieses Servers als Big5 anzeigen</translation>
    </message>
    <message>
        <source>Show this server&apos;s menus and texts as EUC-KR</source>
        <translation>Verzeichnisse und Texte dieses Servers als EUC-KR anzeigen</translation>
    </message>
    <message>
        <source>Close the active document</source>
        <translation>Das aktive Dokument schließen</translation>
    </message>
    <message>
        <source>Save the active document to a disk file</source>
        <translation>Das aktive Dokument in einer Datei speichern</translation>
    </message>
    <message>
        <source>Edit the appearance of a printed page</source>
        <translation>Das Aussehen einer gedruckten Seite bearbeiten</translation>
    </message>
    <message>
        <source>Select and configure the current Windows printer</source>
        <translation>Den aktuellen Drucker wählen und einrichten</translation>
    </message>
    <message>
        <source>Print the active document to the current Windows printer</source>
        <translation>Das aktive Dokument auf dem aktuellen Drucker drucken</translation>
    </message>
    <message>
        <source>Display full pages</source>
        <translation>Ganze Seiten anzeigen</translation>
    </message>
    <message>
        <source>Copy the selected text or document to the clipboard</source>
        <translation>Den markierten Text oder das Dokument in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy the marked text to the clipboard as the server sent it, without decoding it</source>
        <translation>Den markierten Text so in die Zwischenablage kopieren, wie der Server ihn gesendet hat, ohne ihn zu dekodieren</translation>
    </message>
    <message>
        <source>Arrange icons at the bottom of the window</source>
        <translation>Symbole am unteren Rand des Fensters anordnen</translation>
    </message>
    <message>
        <source>Arrange windows so they overlap</source>
        <translation>Fenster überlappend anordnen</translation>
    </message>
    <message>
        <source>Arrange windows as non-overlapping tiles</source>
        <translation>Fenster nebeneinander anordnen, ohne dass sie sich überlappen</translation>
    </message>
    <message>
        <source>Display program information, version number and copyright</source>
        <translation>Programminformationen, Versionsnummer und Copyright anzeigen</translation>
    </message>
    <message>
        <source>Quit Tarnwick</source>
        <translation>Tarnwick beenden</translation>
    </message>
    <message>
        <source>List Help topics</source>
        <translation>Hilfethemen auflisten</translation>
    </message>
    <message>
        <source>Display instructions about how to use help</source>
        <translation>Anleitung zur Verwendung der Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Lets you get help on a command, a Gopher item, or a dialog</source>
        <translation>Hilfe zu einem Befehl, einem Gopher-Eintrag oder einem Dialog erhalten</translation>
    </message>
    <message>
        <source>Display help for the current task or command</source>
        <translation>Hilfe zur aktuellen Aufgabe oder zum aktuellen Befehl anzeigen</translation>
    </message>
    <message>
        <source>Switch to the next window pane</source>
        <translation>Zum nächsten Fensterbereich wechseln</translation>
    </message>
    <message>
        <source>Switch back to the previous window pane</source>
        <translation>Zum vorherigen Fensterbereich zurückwechseln</translation>
    </message>
    <message>
        <source>Show or hide the toolbar</source>
        <translation>Werkzeugleiste ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Show or hide the status bar</source>
        <translation>Statusleiste ein- oder ausblenden</translation>
    </message>
</context>
</TS>
