// Test helper: writes a settings file the way a running client would.
//
//   profile_writer generations FILE KEYS
//       forever: writes generation g into every key of section "Gen", then
//       "Generation=g", and flushes; g counts up from what the file holds.
//   profile_writer own FILE PREFIX BURSTS PER_BURST
//       writes PER_BURST new keys PREFIX<n> per burst, into a shared section
//       and into a section of its own, each burst ended by a flush.
#include "platform/profile.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == "generations") {
        PrivateProfile profile(args[2]);
        const int keys = args[3].toInt();
        const QByteArray padding(100, 'x');
        for (int generation = profile.readInt("Gen", "Generation", 0) + 1;; ++generation) {
            const QByteArray value = QByteArray::number(generation) + ' ' + padding;
            for (int i = 0; i < keys; ++i)
                profile.writeString("Gen", "Key" + QByteArray::number(i), value);
            profile.writeInt("Gen", "Generation", generation);
            profile.flush();
        }
    }
    if (args.size() >= 6 && args[1] == "own") {
        PrivateProfile profile(args[2]);
        const QByteArray prefix = args[3].toLatin1();
        const int bursts = args[4].toInt(), perBurst = args[5].toInt();
        int n = 0;
        for (int burst = 0; burst < bursts; ++burst) {
            for (int i = 0; i < perBurst; ++i, ++n) {
                const QByteArray key = prefix + QByteArray::number(n);
                profile.writeString("Shared", key, "v" + key);
                profile.writeInt("Own " + prefix, key, n);
            }
            profile.flush();
        }
        return 0;
    }
    if (args.size() >= 4 && args[1] == "count") {
        PrivateProfile profile(args[2]);
        for (int n = args[3].toInt(); n > 0; --n) {
            if (!profile.update([&] { profile.writeInt("Count", "Counter", profile.readInt("Count", "Counter", 0) + 1); }))
                return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: profile_writer generations FILE KEYS | own FILE PREFIX BURSTS PER_BURST | count FILE N\n");
    return 2;
}
