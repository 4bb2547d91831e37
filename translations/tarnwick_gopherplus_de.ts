<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AskCaptions</name>
    <message>
        <source>  Send  </source>
        <translation>  Senden  </translation>
    </message>
    <message>
        <source>&lt;No useful choices provided&gt;</source>
        <translation>&lt;Keine brauchbare Auswahl angeboten&gt;</translation>
    </message>
    <message>
        <source>Text</source>
        <extracomment>the file of an upload is sent as text</extracomment>
        <translation>Text</translation>
    </message>
    <message>
        <source>Binary</source>
        <extracomment>the file of an upload is sent as binary</extracomment>
        <translation>Binär</translation>
    </message>
    <message>
        <source>&lt;none&gt;</source>
        <extracomment>no file has been chosen for upload</extracomment>
        <translation>&lt;keine&gt;</translation>
    </message>
</context>
<context>
    <name>CAskText</name>
    <message>
        <source>Getting ask info ...</source>
        <translation>Daten des Eingabeformulars werden abgerufen ...</translation>
    </message>
    <message>
        <source>Failed to retrieve ask data</source>
        <translation>Die Daten des Eingabeformulars konnten nicht abgerufen werden</translation>
    </message>
    <message>
        <source>%1
Tarnwick could not open this file!</source>
        <translation>%1
Tarnwick konnte diese Datei nicht öffnen!</translation>
    </message>
    <message>
        <source>Select a file for upload</source>
        <translation>Datei zum Hochladen auswählen</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file %1 was not readable.  Please try again. </source>
        <translation>Die Datei %1 war nicht lesbar.  Bitte versuchen Sie es erneut. </translation>
    </message>
    <message>
        <source>The file %1 is empty!  Please try again. </source>
        <translation>Die Datei %1 ist leer!  Bitte versuchen Sie es erneut. </translation>
    </message>
    <message>
        <source>No file has been chosen for upload.
Please choose one with the &quot; ... &quot; button, then send the form again.</source>
        <translation>Es wurde keine Datei zum Hochladen gewählt.
Bitte wählen Sie eine mit der Schaltfläche &quot; ... &quot; und senden Sie das Formular dann erneut.</translation>
    </message>
</context>
<context>
    <name>CAskView</name>
    <message>
        <source>Found %1 ask items</source>
        <translation>%1 Formularelemente gefunden</translation>
    </message>
    <message>
        <source>Found %1 ask item</source>
        <translation>%1 Formularelement gefunden</translation>
    </message>
    <message>
        <source>Found %1 ask items and %2 unknown items</source>
        <translation>%1 Formularelemente und %2 unbekannte Elemente gefunden</translation>
    </message>
    <message>
        <source>Found %1 ask items and %2 unknown item</source>
        <translation>%1 Formularelemente und %2 unbekanntes Element gefunden</translation>
    </message>
    <message>
        <source>Found %1 ask item and %2 unknown items</source>
        <translation>%1 Formularelement und %2 unbekannte Elemente gefunden</translation>
    </message>
    <message>
        <source>Found %1 ask item and %2 unknown item</source>
        <translation>%1 Formularelement und %2 unbekanntes Element gefunden</translation>
    </message>
    <message>
        <source>Encountered the following unknown items:<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Die folgenden unbekannten Elemente wurden gefunden:<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
</context>
<context>
    <name>CExtInfo</name>
    <message>
        <source>Getting extended information for bookmark ...</source>
        <translation>Erweiterte Informationen zum Lesezeichen werden abgerufen ...</translation>
    </message>
</context>
<context>
    <name>CExtInfoDoc</name>
    <message>
        <source>Received %1 bytes</source>
        <translation>%1 Bytes empfangen</translation>
    </message>
    <message>
        <source>Failed to retrieve extended information
 for &apos;%1&apos;</source>
        <translation>Die erweiterten Informationen
 zu „%1“ konnten nicht abgerufen werden</translation>
    </message>
    <message>
        <source>No view of &apos;%1&apos; was chosen: opening it was cancelled.</source>
        <translation>Für „%1“ wurde keine Ansicht gewählt: das Öffnen wurde abgebrochen.</translation>
    </message>
</context>
<context>
    <name>CExtViewsDialog</name>
    <message>
        <source>Cancelling will cause changes to be ignored</source>
        <translation>Beim Abbrechen werden die Änderungen verworfen</translation>
    </message>
    <message>
        <source>&amp;Ranking</source>
        <translation>&amp;Rangfolge</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Extended Views</source>
        <translation>Erweiterte Ansichten</translation>
    </message>
    <message>
        <source>&amp;View:</source>
        <translation>A&amp;nsicht:</translation>
    </message>
    <message>
        <source>V&amp;iewer:</source>
        <translation>Anzei&amp;geprogramm:</translation>
    </message>
    <message>
        <source>Item &amp;type:</source>
        <translation>Eintrags&amp;typ:</translation>
    </message>
    <message>
        <source>&amp;Extension:</source>
        <translation>&amp;Erweiterung:</translation>
    </message>
    <message>
        <source>Edit this view, then click the &apos;Add&apos; button</source>
        <translation>Bearbeiten Sie diese Ansicht und klicken Sie dann auf „Hinzufügen“</translation>
    </message>
    <message>
        <source>Loaded %1 extended views ... done</source>
        <translation>%1 erweiterte Ansichten geladen ... fertig</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Status: %1</translation>
    </message>
    <message>
        <source>Ranking: %1</source>
        <translation>Rang: %1</translation>
    </message>
    <message>
        <source>Added view %1</source>
        <translation>Ansicht %1 hinzugefügt</translation>
    </message>
    <message>
        <source>Modified view %1</source>
        <translation>Ansicht %1 geändert</translation>
    </message>
    <message>
        <source>%1 viewer</source>
        <comment>title of the file dialog that picks a view&apos;s viewer</comment>
        <translation>Anzeigeprogramm für %1</translation>
    </message>
    <message>
        <source>Cannot edit extended views
no info provided</source>
        <translation>Erweiterte Ansichten können nicht bearbeitet werden:
keine Informationen vorhanden</translation>
    </message>
</context>
<context>
    <name>CItemInfoDialog</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Info on Gopher Item</source>
        <translation>Informationen zum Gopher-Eintrag</translation>
    </message>
    <message>
        <source>Failed to load bookmark info icon</source>
        <translation>Das Symbol der Lesezeichen-Informationen konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Item information</source>
        <translation>Eintragsinformationen</translation>
    </message>
</context>
<context>
    <name>CLanguageTable</name>
    <message>
        <source>Loaded language info from %1</source>
        <translation>Sprachinformationen aus %1 geladen</translation>
    </message>
    <message>
        <source>Unable to open file containing language info: 
%1
%2</source>
        <translation>Die Datei mit den Sprachinformationen kann nicht geöffnet werden: 
%1
%2</translation>
    </message>
    <message>
        <source>Unable to write file containing language info: 
%1
%2</source>
        <translation>Die Datei mit den Sprachinformationen kann nicht geschrieben werden: 
%1
%2</translation>
    </message>
    <message>
        <source>Updated language info in %1</source>
        <translation>Sprachinformationen in %1 aktualisiert</translation>
    </message>
</context>
<context>
    <name>CLanguagesDialog</name>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Language &amp;tag:</source>
        <translation>Sprach&amp;kennung:</translation>
    </message>
    <message>
        <source>&amp;Descriptive name:</source>
        <translation>&amp;Beschreibender Name:</translation>
    </message>
</context>
<context>
    <name>CRankViewsDialog</name>
    <message>
        <source>Higher</source>
        <translation>Höher</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Tiefer</translation>
    </message>
    <message>
        <source>Unrank</source>
        <translation>Aus der Rangfolge nehmen</translation>
    </message>
    <message>
        <source>Rank</source>
        <comment>move the view into the ranked list</comment>
        <translation>In die Rangfolge aufnehmen</translation>
    </message>
    <message>
        <source>Rank Extended Views by User Preference</source>
        <translation>Erweiterte Ansichten nach Vorliebe ordnen</translation>
    </message>
    <message>
        <source>&amp;Ranked views (Highest is first preference):</source>
        <translation>&amp;Geordnete Ansichten (die oberste wird bevorzugt):</translation>
    </message>
    <message>
        <source>&amp;Unranked views:</source>
        <translation>&amp;Ungeordnete Ansichten:</translation>
    </message>
    <message>
        <source>Cannot edit extended views
no info provided</source>
        <translation>Erweiterte Ansichten können nicht bearbeitet werden:
keine Informationen vorhanden</translation>
    </message>
</context>
<context>
    <name>CSelectViewDialog</name>
    <message>
        <source>Select Extended View</source>
        <translation>Erweiterte Ansicht auswählen</translation>
    </message>
</context>
<context>
    <name>CViewRegistry</name>
    <message>
        <source>Trying to load extended view information
from file &apos;%1&apos;

Looked in the following directories:
</source>
        <translation>Beim Laden der Informationen zu erweiterten Ansichten
aus der Datei „%1“

wurde in folgenden Ordnern gesucht:
</translation>
    </message>
    <message>
        <source>Please check your configuration and try again!</source>
        <translation>Bitte prüfen Sie Ihre Konfiguration und versuchen Sie es erneut!</translation>
    </message>
    <message>
        <source>Unable to open file containing view info: 
%1
%2</source>
        <translation>Die Datei mit den Ansichtsinformationen kann nicht geöffnet werden: 
%1
%2</translation>
    </message>
    <message>
        <source>Loaded %1 extended views from %2</source>
        <translation>%1 erweiterte Ansichten aus %2 geladen</translation>
    </message>
    <message>
        <source>Unable to write file containing view info: 
%1
%2</source>
        <translation>Die Datei mit den Ansichtsinformationen kann nicht geschrieben werden: 
%1
%2</translation>
    </message>
    <message>
        <source>Updated %1 extended views in %2</source>
        <translation>%1 erweiterte Ansichten in %2 aktualisiert</translation>
    </message>
</context>
</TS>
