<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Attributes</name>
    <message>
        <source>Extended information:</source>
        <translation>Erweiterte Informationen:</translation>
    </message>
    <message>
        <source>Extended information: &lt;none&gt;</source>
        <translation>Erweiterte Informationen: &lt;keine&gt;</translation>
    </message>
    <message>
        <source>Administrative info:</source>
        <translation>Verwaltungsinformationen:</translation>
    </message>
    <message>
        <source>Extended view info:</source>
        <translation>Informationen zu erweiterten Ansichten:</translation>
    </message>
    <message>
        <source>Abstract:</source>
        <translation>Zusammenfassung:</translation>
    </message>
    <message>
        <source>Ask info was found</source>
        <translation>Ein Eingabeformular ist vorhanden</translation>
    </message>
</context>
<context>
    <name>CTarnwickDoc</name>
    <message>
        <source>Transfer cut off after %1 bytes: the server reset the connection</source>
        <translation>Übertragung nach %1 Bytes abgebrochen: der Server hat die Verbindung zurückgesetzt</translation>
    </message>
    <message>
        <source>Transfer cut off after %1 bytes</source>
        <translation>Übertragung nach %1 Bytes abgebrochen</translation>
    </message>
    <message>
        <source>Transfer cut off after %1 of %2 bytes</source>
        <translation>Übertragung nach %1 von %2 Bytes abgebrochen</translation>
    </message>
    <message>
        <source>Re: the item &apos;%1&apos;</source>
        <translation>Betrifft: den Eintrag „%1“</translation>
    </message>
    <message>
        <source>This item is not available!</source>
        <translation>Dieser Eintrag ist nicht verfügbar!</translation>
    </message>
    <message>
        <source>Please fetch this item later, when the server is less busy!</source>
        <translation>Bitte rufen Sie diesen Eintrag später ab, wenn der Server weniger ausgelastet ist!</translation>
    </message>
    <message>
        <source>The item has moved to a new location.</source>
        <translation>Der Eintrag wurde an einen neuen Ort verschoben.</translation>
    </message>
    <message>
        <source>The Gopher server &apos;%1&apos;<byte value="xd"/>
returned the following text:</source>
        <translation>Der Gopher-Server „%1“<byte value="xd"/>
hat folgenden Text zurückgegeben:</translation>
    </message>
    <message>
        <source>You could not reach your Home Gopher server.<byte value="xd"/>
Please check your configuration and try again.</source>
        <translation>Ihr Gopher-Heimatserver war nicht erreichbar.<byte value="xd"/>
Bitte prüfen Sie Ihre Konfiguration und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The item &apos;%1&apos; has been cancelled.<byte value="xd"/>
It contained %2 bytes.<byte value="xd"/>
Please click the OK button to close this window<byte value="xd"/>
or the Cancel button to keep what data you have.</source>
        <translation>Der Eintrag „%1“ wurde abgebrochen.<byte value="xd"/>
Er enthielt %2 Bytes.<byte value="xd"/>
Klicken Sie auf OK, um dieses Fenster zu schließen,<byte value="xd"/>
oder auf Abbrechen, um die vorhandenen Daten zu behalten.</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the clipboard ...
another application must have it</source>
        <translation>Die Zwischenablage konnte nicht geöffnet werden ...
ein anderes Programm belegt sie wohl</translation>
    </message>
    <message>
        <source>Couldn&apos;t gain control of the clipboard ...</source>
        <translation>Die Zwischenablage konnte nicht übernommen werden ...</translation>
    </message>
    <message>
        <source>Copied %1 lines</source>
        <translation>%1 Zeilen kopiert</translation>
    </message>
    <message>
        <source>Couldn&apos;t find any memory for the clipboard ...</source>
        <translation>Für die Zwischenablage ist kein Speicher frei ...</translation>
    </message>
    <message>
        <source>Couldn&apos;t store text in the clipboard ...</source>
        <translation>Der Text konnte nicht in der Zwischenablage abgelegt werden ...</translation>
    </message>
    <message>
        <source>Couldn&apos;t complete the clipboard operation ...</source>
        <translation>Der Vorgang mit der Zwischenablage konnte nicht abgeschlossen werden ...</translation>
    </message>
    <message>
        <source>Copied %1 line to the clipboard ... done</source>
        <translation>%1 Zeile in die Zwischenablage kopiert ... fertig</translation>
    </message>
    <message>
        <source>Copied %1 lines to the clipboard ... done</source>
        <translation>%1 Zeilen in die Zwischenablage kopiert ... fertig</translation>
    </message>
</context>
<context>
    <name>CTransactionEngine</name>
    <message>
        <source>You are temporarily out of network resources
Try again later!</source>
        <translation>Die Netzwerkressourcen sind vorübergehend erschöpft
Versuchen Sie es später erneut!</translation>
    </message>
    <message>
        <source>Failed to create a socket:
</source>
        <translation>Es konnte kein Socket angelegt werden:
</translation>
    </message>
    <message>
        <source>Resolving hostname %1</source>
        <translation>Hostname %1 wird aufgelöst</translation>
    </message>
    <message>
        <source>Couldn&apos;t lookup hostname %1 : %2</source>
        <translation>Hostname %1 konnte nicht aufgelöst werden : %2</translation>
    </message>
    <message>
        <source>Hostname lookup failure for %1 : %2</source>
        <translation>Fehler beim Auflösen des Hostnamens %1 : %2</translation>
    </message>
    <message>
        <source>Possible WinSock failure resolving %1</source>
        <translation>Möglicher WinSock-Fehler beim Auflösen von %1</translation>
    </message>
    <message>
        <source>Problem looking up
%1
Possible WinSock failure!</source>
        <translation>Problem beim Auflösen von
%1
Möglicher WinSock-Fehler!</translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Verbindung mit %1 wird hergestellt</translation>
    </message>
    <message>
        <source>Can&apos;t connect to %1 : %2</source>
        <translation>Keine Verbindung mit %1 möglich : %2</translation>
    </message>
    <message>
        <source>Certificate of %1 not accepted</source>
        <translation>Zertifikat von %1 nicht angenommen</translation>
    </message>
    <message>
        <source>Connect error to host
%1
%2</source>
        <translation>Verbindungsfehler zum Host
%1
%2</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <translation>Verbunden mit %1</translation>
    </message>
    <message>
        <source>Connected to %1 (%2)</source>
        <translation>Verbunden mit %1 (%2)</translation>
    </message>
    <message>
        <source>Error reading file for upload:
</source>
        <translation>Fehler beim Lesen der Datei zum Hochladen:
</translation>
    </message>
    <message>
        <source>The file ended after %1 of its %2 bytes: it became shorter after it was chosen. Nothing more was sent.</source>
        <translation>Die Datei endete nach %1 ihrer %2 Bytes: sie wurde nach der Auswahl kürzer. Es wurde nichts mehr gesendet.</translation>
    </message>
    <message>
        <source>Sent %1 of %2 bytes of request to %3</source>
        <translation>%1 von %2 Bytes der Anfrage an %3 gesendet</translation>
    </message>
    <message>
        <source>Sent request to %1</source>
        <translation>Anfrage an %1 gesendet</translation>
    </message>
    <message>
        <source>Couldn&apos;t send request to %1</source>
        <translation>Die Anfrage an %1 konnte nicht gesendet werden</translation>
    </message>
    <message>
        <source>Error sending request to host
%1
%2</source>
        <translation>Fehler beim Senden der Anfrage an den Host
%1
%2</translation>
    </message>
    <message>
        <source>Read error from host %1%2</source>
        <translation>Lesefehler vom Host %1 %2</translation>
    </message>
    <message>
        <source>%1 answered with TLS; try %2</source>
        <translation>%1 hat mit TLS geantwortet; versuchen Sie %2</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>Couldn&apos;t run %1
%2</source>
        <translation>%1 konnte nicht ausgeführt werden
%2</translation>
    </message>
</context>
<context>
    <name>ItemTypes</name>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Getting extended info ...</source>
        <translation>Erweiterte Informationen werden abgerufen ...</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>Phone book</source>
        <translation>Telefonbuch</translation>
    </message>
    <message>
        <source>Server error</source>
        <translation>Serverfehler</translation>
    </message>
    <message>
        <source>Max Binhex</source>
        <translation>Mac-Binhex</translation>
    </message>
    <message>
        <source>DOS archive</source>
        <translation>DOS-Archiv</translation>
    </message>
    <message>
        <source>Unix uuencoded</source>
        <translation>Unix-uuencodiert</translation>
    </message>
    <message>
        <source>Index search</source>
        <translation>Indexsuche</translation>
    </message>
    <message>
        <source>Terminal session</source>
        <translation>Terminalsitzung</translation>
    </message>
    <message>
        <source>Binary</source>
        <translation>Binär</translation>
    </message>
    <message>
        <source>Image+</source>
        <translation>Bild+</translation>
    </message>
    <message>
        <source>Movies+</source>
        <translation>Filme+</translation>
    </message>
    <message>
        <source>Sound+</source>
        <translation>Ton+</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>MIME</source>
        <translation>MIME</translation>
    </message>
    <message>
        <source>PDF document</source>
        <translation>PDF-Dokument</translation>
    </message>
    <message>
        <source>3270 terminal session</source>
        <translation>3270-Terminalsitzung</translation>
    </message>
    <message>
        <source>XML document</source>
        <translation>XML-Dokument</translation>
    </message>
    <message>
        <source>Calendar</source>
        <translation>Kalender</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>GIF image</source>
        <translation>GIF-Bild</translation>
    </message>
    <message>
        <source>HTML</source>
        <translation>HTML</translation>
    </message>
    <message>
        <source>Inline</source>
        <translation>Eingebettet</translation>
    </message>
    <message>
        <source>PNG image</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>RTF document</source>
        <translation>RTF-Dokument</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>XML</source>
        <translation>XML</translation>
    </message>
    <message>
        <source>Ask form</source>
        <translation>Eingabeformular</translation>
    </message>
    <message>
        <source>Text file</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Mac Binhex&apos;d file</source>
        <translation>Mac-Binhex-Datei</translation>
    </message>
    <message>
        <source>Unix uuencoded file</source>
        <translation>Unix-uuencodierte Datei</translation>
    </message>
    <message>
        <source>Telnet session</source>
        <translation>Telnet-Sitzung</translation>
    </message>
    <message>
        <source>3270 session</source>
        <translation>3270-Sitzung</translation>
    </message>
    <message>
        <source>Binary file</source>
        <translation>Binärdatei</translation>
    </message>
    <message>
        <source>Sound file</source>
        <translation>Tondatei</translation>
    </message>
    <message>
        <source>GIF file</source>
        <translation>GIF-Datei</translation>
    </message>
    <message>
        <source>Movie+</source>
        <translation>Film+</translation>
    </message>
    <message>
        <source>HTML file</source>
        <translation>HTML-Datei</translation>
    </message>
    <message>
        <source>MIME file</source>
        <translation>MIME-Datei</translation>
    </message>
    <message>
        <source>PDF file</source>
        <translation>PDF-Datei</translation>
    </message>
</context>
<context>
    <name>ItemUrl</name>
    <message>
        <source>A Gopher address takes no user name or password (&quot;user@host&quot;).</source>
        <translation>Eine Gopher-Adresse enthält keinen Benutzernamen und kein Passwort („user@host“).</translation>
    </message>
    <message>
        <source>The port &quot;%1&quot; is not a number from 1 to 65535.</source>
        <translation>Der Port „%1“ ist keine Zahl von 1 bis 65535.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name or address.</source>
        <translation>„%1“ ist kein Hostname und keine Adresse.</translation>
    </message>
    <message>
        <source>The address names no host.</source>
        <translation>Die Adresse nennt keinen Host.</translation>
    </message>
    <message>
        <source>There is no gopher:// address in it.</source>
        <translation>Darin steht keine gopher://-Adresse.</translation>
    </message>
    <message>
        <source>The selector holds a line break (%0D or %0A), which would split the request in two.</source>
        <translation>Der Selektor enthält einen Zeilenumbruch (%0D oder %0A), der die Anfrage in zwei teilen würde.</translation>
    </message>
    <message>
        <source>The selector holds a NUL byte (%00), where many servers would cut it short.</source>
        <translation>Der Selektor enthält ein NUL-Byte (%00), an dem viele Server ihn abschneiden würden.</translation>
    </message>
</context>
<context>
    <name>SettingsAccess</name>
    <message>
        <source>The settings could not be saved in
%1
%2
Changes are kept only while the program runs.</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden in
%1
%2
Änderungen bleiben nur erhalten, solange das Programm läuft.</translation>
    </message>
</context>
<context>
    <name>WebLink</name>
    <message>
        <source>The link &quot;%1&quot; names no address.</source>
        <translation>Der Link „%1“ nennt keine Adresse.</translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; holds control characters and was not opened.</source>
        <translation>Der Link „%1“ enthält Steuerzeichen und wurde nicht geöffnet.</translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; was not opened: only web, FTP, news and mail links are handed to the desktop.</source>
        <translation>Der Link „%1“ wurde nicht geöffnet: nur Web-, FTP-, News- und Mail-Links werden an die Arbeitsumgebung übergeben.</translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; is not a valid address.</source>
        <translation>Der Link „%1“ ist keine gültige Adresse.</translation>
    </message>
</context>
</TS>
