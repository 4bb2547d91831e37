<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CBookmarkEditor</name>
    <message>
        <source>Failed to load bookmark editor icon</source>
        <translation>Das Symbol des Lesezeichen-Editors konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Bookmark Editor</source>
        <translation>Lesezeichen-Editor</translation>
    </message>
    <message>
        <source>&amp;Gopher+</source>
        <translation>&amp;Gopher+</translation>
    </message>
    <message>
        <source>Ask form</source>
        <translation>Eingabeformular</translation>
    </message>
    <message>
        <source>Fetch</source>
        <translation>Fetch</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Server name:</source>
        <translation>Servername:</translation>
    </message>
    <message>
        <source>Server port:</source>
        <translation>Server-Port:</translation>
    </message>
    <message>
        <source>Selector:</source>
        <translation>Selektor:</translation>
    </message>
    <message>
        <source>Item type:</source>
        <translation>Eintragstyp:</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>Category: %1, %2 bookmarks</source>
        <translation>Kategorie: %1, %2 Lesezeichen</translation>
    </message>
    <message>
        <source>Couldn&apos;t retrieve bookmark</source>
        <translation>Das Lesezeichen konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Modified %1</source>
        <translation>%1 geändert</translation>
    </message>
    <message>
        <source>Fetching %1</source>
        <translation>%1 wird abgerufen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete all these bookmarks?</source>
        <translation>Möchten Sie alle diese Lesezeichen wirklich löschen?</translation>
    </message>
    <message>
        <source>Deleting bookmarks ...</source>
        <translation>Lesezeichen werden gelöscht ...</translation>
    </message>
    <message>
        <source>Resetting list information ...</source>
        <translation>Listeninformationen werden zurückgesetzt ...</translation>
    </message>
    <message>
        <source>Deleted %1</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>Deleted %1 items</source>
        <translation>%1 Einträge gelöscht</translation>
    </message>
    <message>
        <source>First select one or more bookmarks to move</source>
        <translation>Wählen Sie zuerst ein oder mehrere Lesezeichen zum Verschieben aus</translation>
    </message>
    <message>
        <source>That&apos;s the category we&apos;re currently using!
Let&apos;s try this again ...</source>
        <translation>Das ist die Kategorie, die gerade verwendet wird!
Bitte versuchen Sie es noch einmal ...</translation>
    </message>
    <message>
        <source>Getting category %1</source>
        <translation>Kategorie %1 wird gelesen</translation>
    </message>
    <message>
        <source>Adding %1 bookmarks to %2</source>
        <translation>%1 Lesezeichen werden zu %2 hinzugefügt</translation>
    </message>
    <message>
        <source>Deleting %1 bookmarks from %2</source>
        <translation>%1 Lesezeichen werden aus %2 gelöscht</translation>
    </message>
    <message>
        <source>Saving category %1</source>
        <translation>Kategorie %1 wird gespeichert</translation>
    </message>
    <message>
        <source>Moved %1</source>
        <translation>%1 verschoben</translation>
    </message>
    <message>
        <source>Moved %1 bookmarks</source>
        <translation>%1 Lesezeichen verschoben</translation>
    </message>
    <message>
        <source>Couldn&apos;t open the clipboard ...
another application must have it</source>
        <translation>Die Zwischenablage konnte nicht geöffnet werden ...
ein anderes Programm verwendet sie gerade</translation>
    </message>
    <message>
        <source>Couldn&apos;t gain control of the clipboard ...</source>
        <translation>Die Zwischenablage konnte nicht übernommen werden ...</translation>
    </message>
    <message>
        <source>Couldn&apos;t find any memory for the clipboard ...</source>
        <translation>Für die Zwischenablage ist kein Speicher frei ...</translation>
    </message>
    <message>
        <source>Couldn&apos;t store text in the clipboard ...</source>
        <translation>Der Text konnte nicht in der Zwischenablage gespeichert werden ...</translation>
    </message>
    <message>
        <source>Couldn&apos;t complete the clipboard operation ...</source>
        <translation>Der Vorgang mit der Zwischenablage konnte nicht abgeschlossen werden ...</translation>
    </message>
    <message>
        <source>Copied %1 to clipboard</source>
        <translation>%1 in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Copied %1 items to clipboard</source>
        <translation>%1 Einträge in die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Can&apos;t open the clipboard</source>
        <translation>Die Zwischenablage kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No text available on the clipboard</source>
        <translation>In der Zwischenablage ist kein Text</translation>
    </message>
    <message>
        <source>Copied %1 item from the clipboard</source>
        <translation>%1 Eintrag aus der Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Copied %1 items from the clipboard</source>
        <translation>%1 Einträge aus der Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Saving %1</source>
        <translation>%1 wird gespeichert</translation>
    </message>
    <message>
        <source>Loading category %1</source>
        <translation>Kategorie %1 wird geladen</translation>
    </message>
    <message>
        <source>Cancelling will cause changes to be ignored</source>
        <translation>Beim Abbrechen werden die Änderungen verworfen</translation>
    </message>
</context>
<context>
    <name>CBookmarkStore</name>
    <message>
        <source>Sorry, that category already exists!</source>
        <translation>Diese Kategorie gibt es leider schon!</translation>
    </message>
    <message>
        <source>Sorry, I couldn&apos;t find that category!</source>
        <translation>Diese Kategorie wurde leider nicht gefunden!</translation>
    </message>
    <message>
        <source>Sorry, that category is in use!</source>
        <translation>Diese Kategorie wird leider gerade verwendet!</translation>
    </message>
    <message>
        <source>Sorry, that category name can&apos;t be used!</source>
        <translation>Dieser Kategoriename kann leider nicht verwendet werden!</translation>
    </message>
    <message>
        <source>Sorry, that category is full!</source>
        <translation>Diese Kategorie ist leider voll!</translation>
    </message>
    <message>
        <source>One bookmark in &apos;%1&apos; has no server name, so it is not listed.
It stays in the settings file as it is.</source>
        <translation>Ein Lesezeichen in &apos;%1&apos; hat keinen Servernamen und wird daher nicht aufgeführt.
Es bleibt unverändert in der Einstellungsdatei.</translation>
    </message>
    <message>
        <source>%1 bookmarks in &apos;%2&apos; have no server name, so they are not listed.
They stay in the settings file as they are.</source>
        <translation>%1 Lesezeichen in &apos;%2&apos; haben keinen Servernamen und werden daher nicht aufgeführt.
Sie bleiben unverändert in der Einstellungsdatei.</translation>
    </message>
    <message>
        <source>Saved &apos;%1&apos; in &apos;%2&apos;</source>
        <translation>&apos;%1&apos; in &apos;%2&apos; gespeichert</translation>
    </message>
    <message>
        <source>Couldn&apos;t save &apos;%1&apos; in &apos;%2&apos;</source>
        <translation>&apos;%1&apos; konnte nicht in &apos;%2&apos; gespeichert werden</translation>
    </message>
    <message>
        <source>I&apos;m about to convert your old bookmarks
into a new format.</source>
        <translation>Ihre alten Lesezeichen werden jetzt
in ein neues Format umgewandelt.</translation>
    </message>
    <message>
        <source>Converted %1 old style bookmarks to new format
They are in the &apos;Default&apos; list now</source>
        <extracomment>&apos;Default&apos; is the name of the category, which stays as it is</extracomment>
        <translation>%1 Lesezeichen im alten Format wurden in das neue Format umgewandelt
Sie stehen jetzt in der Liste &apos;Default&apos;</translation>
    </message>
</context>
<context>
    <name>CCategoryDialog</name>
    <message>
        <source>Select category to save bookmark in</source>
        <translation>Kategorie zum Speichern des Lesezeichens auswählen</translation>
    </message>
    <message>
        <source>Select category to edit</source>
        <translation>Zu bearbeitende Kategorie auswählen</translation>
    </message>
    <message>
        <source>Select category</source>
        <translation>Kategorie auswählen</translation>
    </message>
    <message>
        <source>&lt;no default category&gt;</source>
        <translation>&lt;keine Standardkategorie&gt;</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Categories:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Default category:</source>
        <translation>Standardkategorie:</translation>
    </message>
    <message>
        <source>Please enter a new name</source>
        <translation>Bitte geben Sie einen neuen Namen ein</translation>
    </message>
    <message>
        <source>That category already exists.  Please try again!</source>
        <translation>Diese Kategorie gibt es schon.  Bitte versuchen Sie es noch einmal!</translation>
    </message>
    <message>
        <source>Please select a category from the list</source>
        <translation>Bitte wählen Sie eine Kategorie aus der Liste aus</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &apos;%1&apos;?</source>
        <translation>Möchten Sie &apos;%1&apos; wirklich löschen?</translation>
    </message>
    <message>
        <source>Do you wish to create the category &apos;%1&apos;?</source>
        <translation>Möchten Sie die Kategorie &apos;%1&apos; erstellen?</translation>
    </message>
</context>
<context>
    <name>CQuickFetchDialog</name>
    <message>
        <source>Categories:</source>
        <translation>Kategorien:</translation>
    </message>
    <message>
        <source>Bookmarks:</source>
        <translation>Lesezeichen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Fetch a Stored Bookmark</source>
        <translation>Gespeichertes Lesezeichen abrufen</translation>
    </message>
</context>
</TS>
