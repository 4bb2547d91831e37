<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Launcher</name>
    <message>
        <source>Your system is out of memory, or the executable was corrupt</source>
        <translation>Ihr System hat keinen Speicher mehr frei, oder die ausführbare Datei war beschädigt</translation>
    </message>
    <message>
        <source>The file was not found</source>
        <translation>Die Datei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The path was not found</source>
        <translation>Der Pfad wurde nicht gefunden</translation>
    </message>
    <message>
        <source>There was a sharing or network protection error</source>
        <translation>Es gab einen Freigabe- oder Netzwerkschutzfehler</translation>
    </message>
    <message>
        <source>The library required separate data segments for each task</source>
        <translation>Die Bibliothek verlangte getrennte Datensegmente für jede Aufgabe</translation>
    </message>
    <message>
        <source>There wasn&apos;t enough memory to start the application</source>
        <translation>Der Speicher reichte nicht, um das Programm zu starten</translation>
    </message>
    <message>
        <source>Wrong version of Windows!</source>
        <translation>Falsche Windows-Version!</translation>
    </message>
    <message>
        <source>Either it&apos;s not a Windows program, or there is an error in the .EXE file</source>
        <translation>Entweder ist es kein Windows-Programm, oder die .EXE-Datei enthält einen Fehler</translation>
    </message>
    <message>
        <source>This application is designed for a different operating system</source>
        <translation>Dieses Programm ist für ein anderes Betriebssystem bestimmt</translation>
    </message>
    <message>
        <source>This is an MS-DOS 4.0 application!</source>
        <translation>Dies ist ein MS-DOS-4.0-Programm!</translation>
    </message>
    <message>
        <source>We don&apos;t know what kind of executable file that is</source>
        <translation>Die Art dieser ausführbaren Datei ist unbekannt</translation>
    </message>
    <message>
        <source>This application is real-mode (earlier version of Windows)</source>
        <translation>Dieses Programm läuft im Real-Mode (frühere Windows-Version)</translation>
    </message>
    <message>
        <source>You can only run ONE instance of that particular program</source>
        <translation>Von diesem Programm kann nur EINE Instanz laufen</translation>
    </message>
    <message>
        <source>This application must be decompressed before it is executed</source>
        <translation>Dieses Programm muss vor dem Ausführen entpackt werden</translation>
    </message>
    <message>
        <source>One of this application&apos;s DLLs was corrupt</source>
        <translation>Eine der DLLs dieses Programms war beschädigt</translation>
    </message>
    <message>
        <source>This application requires 32-bit Microsoft Windows</source>
        <translation>Dieses Programm benötigt 32-Bit-Microsoft-Windows</translation>
    </message>
</context>
<context>
    <name>PrivateProfile</name>
    <message>
        <source>A folder is in its place.</source>
        <translation>An ihrer Stelle steht ein Ordner.</translation>
    </message>
    <message>
        <source>The file is read-only.</source>
        <translation>Die Datei ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The file is 64 MB or larger: too large for a settings file, so it is left as it is.</source>
        <translation>Die Datei ist 64 MB groß oder größer: zu groß für eine Einstellungsdatei, daher bleibt sie, wie sie ist.</translation>
    </message>
    <message>
        <source>The file has more than 1,000,000 lines: too large for a settings file, so it is left as it is.</source>
        <translation>Die Datei hat mehr als 1.000.000 Zeilen: zu groß für eine Einstellungsdatei, daher bleibt sie, wie sie ist.</translation>
    </message>
    <message>
        <source>Its folder cannot be written: %1</source>
        <translation>In ihren Ordner kann nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>SocketErrors</name>
    <message>
        <source>[0] No Error</source>
        <translation>[0] Kein Fehler</translation>
    </message>
    <message>
        <source>[10004] Interrupted system call</source>
        <translation>[10004] Systemaufruf unterbrochen</translation>
    </message>
    <message>
        <source>[10009] Bad file number</source>
        <translation>[10009] Ungültige Dateinummer</translation>
    </message>
    <message>
        <source>[10013] Permission denied</source>
        <translation>[10013] Zugriff verweigert</translation>
    </message>
    <message>
        <source>[10014] Bad address</source>
        <translation>[10014] Ungültige Adresse</translation>
    </message>
    <message>
        <source>[10022] Invalid argument</source>
        <translation>[10022] Ungültiges Argument</translation>
    </message>
    <message>
        <source>[10024] Too many open files</source>
        <translation>[10024] Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>[10035] Operation would block</source>
        <translation>[10035] Der Vorgang würde blockieren</translation>
    </message>
    <message>
        <source>[10036] Operation now in progress</source>
        <translation>[10036] Der Vorgang ist jetzt im Gange</translation>
    </message>
    <message>
        <source>[10037] Operation already in progress</source>
        <translation>[10037] Der Vorgang ist bereits im Gange</translation>
    </message>
    <message>
        <source>[10038] Socket operation on non-socket</source>
        <translation>[10038] Socket-Vorgang auf etwas, das kein Socket ist</translation>
    </message>
    <message>
        <source>[10039] Destination address required</source>
        <translation>[10039] Zieladresse erforderlich</translation>
    </message>
    <message>
        <source>[10040] Message too long</source>
        <translation>[10040] Nachricht zu lang</translation>
    </message>
    <message>
        <source>[10041] Protocol wrong type for socket</source>
        <translation>[10041] Protokoll vom falschen Typ für den Socket</translation>
    </message>
    <message>
        <source>[10042] Bad protocol option</source>
        <translation>[10042] Ungültige Protokolloption</translation>
    </message>
    <message>
        <source>[10043] Protocol not supported</source>
        <translation>[10043] Protokoll nicht unterstützt</translation>
    </message>
    <message>
        <source>[10044] Socket type not supported</source>
        <translation>[10044] Socket-Typ nicht unterstützt</translation>
    </message>
    <message>
        <source>[10045] Operation not supported on socket</source>
        <translation>[10045] Vorgang auf dem Socket nicht unterstützt</translation>
    </message>
    <message>
        <source>[10046] Protocol family not supported</source>
        <translation>[10046] Protokollfamilie nicht unterstützt</translation>
    </message>
    <message>
        <source>[10047] Address family not supported by protocol family</source>
        <translation>[10047] Adressfamilie von der Protokollfamilie nicht unterstützt</translation>
    </message>
    <message>
        <source>[10048] Address already in use</source>
        <translation>[10048] Adresse wird bereits verwendet</translation>
    </message>
    <message>
        <source>[10049] Can&apos;t assign requested address</source>
        <translation>[10049] Die angeforderte Adresse kann nicht zugewiesen werden</translation>
    </message>
    <message>
        <source>[10050] Network is down</source>
        <translation>[10050] Das Netzwerk ist ausgefallen</translation>
    </message>
    <message>
        <source>[10051] Network is unreachable</source>
        <translation>[10051] Das Netzwerk ist nicht erreichbar</translation>
    </message>
    <message>
        <source>[10052] Net dropped connection or reset</source>
        <translation>[10052] Das Netz hat die Verbindung verloren oder zurückgesetzt</translation>
    </message>
    <message>
        <source>[10053] Software caused connection abort</source>
        <translation>[10053] Verbindungsabbruch durch die Software</translation>
    </message>
    <message>
        <source>[10054] Connection reset by peer</source>
        <translation>[10054] Verbindung von der Gegenseite zurückgesetzt</translation>
    </message>
    <message>
        <source>[10055] No buffer space available</source>
        <translation>[10055] Kein Pufferspeicher verfügbar</translation>
    </message>
    <message>
        <source>[10056] Socket is already connected</source>
        <translation>[10056] Der Socket ist bereits verbunden</translation>
    </message>
    <message>
        <source>[10057] Socket is not connected</source>
        <translation>[10057] Der Socket ist nicht verbunden</translation>
    </message>
    <message>
        <source>[10058] Can&apos;t send after socket shutdown</source>
        <translation>[10058] Senden nach dem Schließen des Sockets nicht möglich</translation>
    </message>
    <message>
        <source>[10059] Too many references, can&apos;t splice</source>
        <translation>[10059] Zu viele Verweise, Verbinden nicht möglich</translation>
    </message>
    <message>
        <source>[10060] Connection timed out</source>
        <translation>[10060] Zeitüberschreitung der Verbindung</translation>
    </message>
    <message>
        <source>[10061] Connection refused</source>
        <translation>[10061] Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>[10062] Too many levels of symbolic links</source>
        <translation>[10062] Zu viele Ebenen symbolischer Links</translation>
    </message>
    <message>
        <source>[10063] File name too long</source>
        <translation>[10063] Dateiname zu lang</translation>
    </message>
    <message>
        <source>[10064] Host is down</source>
        <translation>[10064] Der Host ist ausgefallen</translation>
    </message>
    <message>
        <source>[10065] No Route to Host</source>
        <translation>[10065] Keine Route zum Host</translation>
    </message>
    <message>
        <source>[10066] Directory not empty</source>
        <translation>[10066] Ordner nicht leer</translation>
    </message>
    <message>
        <source>[10067] Too many processes</source>
        <translation>[10067] Zu viele Prozesse</translation>
    </message>
    <message>
        <source>[10068] Too many users</source>
        <translation>[10068] Zu viele Benutzer</translation>
    </message>
    <message>
        <source>[10069] Disc Quota Exceeded</source>
        <translation>[10069] Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>[10070] Stale NFS file handle</source>
        <translation>[10070] Veraltetes NFS-Datei-Handle</translation>
    </message>
    <message>
        <source>[10071] Too many levels of remote in path</source>
        <translation>[10071] Zu viele entfernte Ebenen im Pfad</translation>
    </message>
    <message>
        <source>[10091] Network SubSystem is unavailable</source>
        <translation>[10091] Das Netzwerk-Subsystem ist nicht verfügbar</translation>
    </message>
    <message>
        <source>[10092] WINSOCK DLL Version out of range</source>
        <translation>[10092] Version der WINSOCK-DLL außerhalb des Bereichs</translation>
    </message>
    <message>
        <source>[10093] Successful WSASTARTUP not yet performed</source>
        <translation>[10093] Noch kein erfolgreicher WSASTARTUP ausgeführt</translation>
    </message>
    <message>
        <source>[11001] Host not found</source>
        <translation>[11001] Host nicht gefunden</translation>
    </message>
    <message>
        <source>[11002] Non-Authoritative Host not found</source>
        <translation>[11002] Host nicht gefunden (nicht autoritativ)</translation>
    </message>
    <message>
        <source>[11003] Non-Recoverable errors: FORMERR, REFUSED, NOTIMP</source>
        <translation>[11003] Nicht behebbare Fehler: FORMERR, REFUSED, NOTIMP</translation>
    </message>
    <message>
        <source>[11004] Valid name, no data record of requested type</source>
        <translation>[11004] Gültiger Name, kein Datensatz des angeforderten Typs</translation>
    </message>
    <message>
        <source>[12001] The server does not offer TLS</source>
        <translation>[12001] Der Server bietet kein TLS an</translation>
    </message>
    <message>
        <source>[12002] The TLS handshake failed</source>
        <translation>[12002] Der TLS-Handshake ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>[12003] The server&apos;s certificate is not trusted</source>
        <translation>[12003] Dem Zertifikat des Servers wird nicht vertraut</translation>
    </message>
    <message>
        <source>[12004] The certificate was not accepted</source>
        <translation>[12004] Das Zertifikat wurde nicht angenommen</translation>
    </message>
    <message>
        <source>Unspecified WinSock error %1</source>
        <translation>Nicht näher bezeichneter WinSock-Fehler %1</translation>
    </message>
    <message>
        <source>[12005] The server answered with TLS</source>
        <translation>[12005] Der Server hat mit TLS geantwortet</translation>
    </message>
</context>
<context>
    <name>TlsStream</name>
    <message>
        <source>an unreadable date</source>
        <translation>(unlesbares Datum)</translation>
    </message>
    <message>
        <source>it expired on %1</source>
        <translation>es ist am %1 abgelaufen</translation>
    </message>
    <message>
        <source>certificate expired on %1</source>
        <translation>Zertifikat am %1 abgelaufen</translation>
    </message>
    <message>
        <source>it is not valid before %1</source>
        <translation>es ist erst ab %1 gültig</translation>
    </message>
    <message>
        <source>certificate not valid before %1</source>
        <translation>Zertifikat erst ab %1 gültig</translation>
    </message>
</context>
<context>
    <name>TrustStore</name>
    <message>
        <source>Not a host and certificate fingerprint that can be stored.</source>
        <translation>Kein Host und Zertifikat-Fingerabdruck, die sich speichern lassen.</translation>
    </message>
    <message>
        <source>Cannot create a file in %1</source>
        <translation>In %1 kann keine Datei angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>%1 kann nicht geschrieben werden</translation>
    </message>
</context>
</TS>
