// Font sections, the QFont mapping, the lazily made fonts, the change
// notice and the Fonts commands.
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <memory>

#include "core/settingkeys.h"
#include "core/settingsaccess.h"
#include "settings/view/fontdescription.h"
#include "settings/view/fontslots.h"
#include "tests/support/testservices.h"

Q_DECLARE_METATYPE(FontDescription)
Q_DECLARE_METATYPE(FontKind)

namespace {

const char *const kFontKeys[] = {Key::Height, Key::Weight, Key::Italic, Key::Underline, Key::OutPrecision,
                                 Key::ClipPrecision, Key::Quality, Key::PitchAndFamily, Key::FaceName};

FontDescription describe(qint16 height, qint16 weight, quint8 quality, quint8 pitchAndFamily,
                         const QByteArray &face = {})
{
    FontDescription d;
    d.height = height;
    d.weight = weight;
    d.quality = quality;
    d.pitchAndFamily = pitchAndFamily;
    d.faceName = face;
    return d;
}

// The section's lines as the file holds them, in file order.
QByteArrayList sectionLines(TestServices &services, const QByteArray &section)
{
    services.settings().flush();
    QFile file(services.settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines;
    bool inside = false;
    for (QByteArray line : file.readAll().split('\n')) {
        line = line.trimmed();
        if (line.startsWith('['))
            inside = line.mid(1, line.size() - 2).compare(section, Qt::CaseInsensitive) == 0;
        else if (inside && !line.isEmpty())
            lines.append(line);
    }
    return lines;
}

void writeSection(TestServices &services, const QByteArray &section, const QByteArrayList &lines)
{
    SettingsAccess settings(services.settings());
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        settings.writeText(section, line.left(eq), line.mid(eq + 1));
    }
}

class NoticeCounter : public QObject {
public:
    int notices = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == FontChanged::EventType)
            ++notices;
        return QObject::event(e);
    }
};

} // namespace

class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void firstUseStoresDefaults_data();
    void firstUseStoresDefaults();
    void readNarrowsAndDefaults_data();
    void readNarrowsAndDefaults();
    void writeOnlyDifferences_data();
    void writeOnlyDifferences();
    void toQFont_data();
    void toQFont();
    void cellHeightIsApproximated_data();
    void cellHeightIsApproximated();
    void defaultsSurviveTheRoundTrip_data();
    void defaultsSurviveTheRoundTrip();
    void fromQFontTakesOnlyChanges();
    void noticeIsPostedToTheKindsLiveViews();
    void fontIsMadeOnceUntilAChange();
    void chooseFontWritesTheChoice();
    void chooseFontCancelChangesNothing();
    void printerFontStartsFromTheTextFont();
    void usePrinterFontToggle();
};

void TestFonts::firstUseStoresDefaults_data()
{
    QTest::addColumn<FontKind>("kind");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("directory") << FontKind::Directory
                               << QByteArrayList{"Height=-11", "Weight=400", "Quality=2", "PitchAndFamily=34"};
    QTest::newRow("text") << FontKind::Text
                          << QByteArrayList{"Height=-12", "Weight=400", "Quality=2", "PitchAndFamily=1"};
    QTest::newRow("phone") << FontKind::Phone
                           << QByteArrayList{"Height=-13", "Weight=400", "Quality=1", "PitchAndFamily=49",
                                             "FaceName=Courier New"};
    QTest::newRow("ask") << FontKind::Ask
                         << QByteArrayList{"Height=-11", "Weight=400", "Quality=1", "PitchAndFamily=49",
                                           "FaceName=Courier New"};
}

void TestFonts::firstUseStoresDefaults()
{
    QFETCH(FontKind, kind);
    QFETCH(QByteArrayList, lines);
    TestServices services;
    FontSlots fontSlots(services);
    const QFont font = fontSlots.font(kind);
    QCOMPARE(sectionLines(services, FontSlots::section(kind)), lines);
    QCOMPARE(font.pixelSize(), -FontSlots::defaults(kind).height);
    // A second slot set (the next run) reads what the first one stored.
    FontSlots nextRun(services);
    nextRun.font(kind);
    QCOMPARE(nextRun.description(kind).height, FontSlots::defaults(kind).height);
    QCOMPARE(sectionLines(services, FontSlots::section(kind)), lines);
}

void TestFonts::readNarrowsAndDefaults_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<FontDescription>("expected");
    QTest::newRow("negative height, defaults for the rest")
        << QByteArrayList{"Height=-12"} << describe(-12, 400, 0, 0, "System");
    QTest::newRow("zero height reads nothing else")
        << QByteArrayList{"Height=0", "Weight=700", "FaceName=Arial"} << FontDescription{};
    QTest::newRow("no section") << QByteArrayList{} << FontDescription{};
    FontDescription narrowed = describe(20, 700, 2, 0xff, "Courier New");
    narrowed.italic = 1;   // 257 kept to its low byte
    QTest::newRow("bytes narrowed")
        << QByteArrayList{"Height=20", "Weight=700", "Italic=257", "Quality=2", "PitchAndFamily=-1",
                          "FaceName=Courier New"}
        << narrowed;
    QTest::newRow("face cut to 31")
        << QByteArrayList{"Height=-10", "FaceName=" + QByteArray(40, 'x')}
        << describe(-10, 400, 0, 0, QByteArray(31, 'x'));
}

void TestFonts::readNarrowsAndDefaults()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(FontDescription, expected);
    TestServices services;
    writeSection(services, Sect::TextFont, lines);
    const FontDescription d = FontDescriptions::read(SettingsAccess(services.settings()), Sect::TextFont);
    QCOMPARE(d, expected);
}

void TestFonts::writeOnlyDifferences_data()
{
    QTest::addColumn<FontDescription>("stored");
    QTest::addColumn<FontDescription>("next");
    QTest::addColumn<QByteArrayList>("written");
    const FontDescription base = describe(-12, 400, 2, 1, "Courier New");
    FontDescription bold = base;
    bold.weight = 700;
    QTest::newRow("weight only") << base << bold << QByteArrayList{"Weight=700"};
    FontDescription every = base;
    every.italic = every.underline = every.outPrecision = every.clipPrecision = 3;
    every.faceName = "courier new";
    QTest::newRow("key order, face compared as text")
        << base << every
        << QByteArrayList{"Italic=3", "Underline=3", "Out Precision=3", "Clip Precision=3", "FaceName=courier new"};
    QTest::newRow("no height writes only Height") << base << FontDescription{} << QByteArrayList{"Height=0"};
    QTest::newRow("unchanged writes nothing") << base << base << QByteArrayList{};
}

void TestFonts::writeOnlyDifferences()
{
    QFETCH(FontDescription, stored);
    QFETCH(FontDescription, next);
    QFETCH(QByteArrayList, written);
    TestServices services;
    SettingsAccess settings(services.settings());
    FontDescriptions::write(settings, Sect::DirFont, next, stored);
    QCOMPARE(sectionLines(services, Sect::DirFont), written);
    QCOMPARE(stored, next);
}

void TestFonts::toQFont_data()
{
    QTest::addColumn<FontDescription>("description");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("fixedPitch");
    QTest::addColumn<int>("styleHint");
    QTest::addColumn<QString>("family");   // "" = the desktop's default for the hint
    QTest::newRow("directory default") << FontSlots::defaults(FontKind::Directory) << 11 << int(QFont::Normal)
                                       << false << int(QFont::SansSerif) << "";
    QTest::newRow("text default") << FontSlots::defaults(FontKind::Text) << 12 << int(QFont::Normal) << true
                                  << int(QFont::Monospace) << "";
    QTest::newRow("phone default") << FontSlots::defaults(FontKind::Phone) << 13 << int(QFont::Normal) << true
                                   << int(QFont::Monospace) << "Courier New";
    QTest::newRow("bold roman System") << describe(-20, 700, 0, 0x12, "System") << 20 << int(QFont::Bold) << false
                                       << int(QFont::Serif) << "";
    QTest::newRow("weight 0 is normal") << describe(-9, 0, 0, 0, "DejaVu Sans") << 9 << int(QFont::Normal)
                                        << false << int(QFont::AnyStyle) << "DejaVu Sans";
}

void TestFonts::toQFont()
{
    QFETCH(FontDescription, description);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    QFETCH(bool, fixedPitch);
    QFETCH(int, styleHint);
    QFETCH(QString, family);
    const QFont font = FontDescriptions::toQFont(description);
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.weight(), weight);
    QCOMPARE(font.fixedPitch(), fixedPitch);
    QCOMPARE(int(font.styleHint()), styleHint);
    if (family.isEmpty()) {
        const QFont desktop = QFontDatabase::systemFont(
            styleHint == QFont::Monospace ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
        if (styleHint != QFont::Serif)
            QCOMPARE(font.family(), desktop.family());
        else
            QCOMPARE(font.family(), QStringLiteral("serif"));
    } else {
        QCOMPARE(font.family(), family);
    }
    // A fixed-pitch description gets a fixed-pitch face even when its face
    // name is not installed.
    if (fixedPitch)
        QVERIFY(QFontInfo(font).fixedPitch());

    FontDescription styled = description;
    styled.italic = 1;
    styled.underline = 255;
    const QFont styledFont = FontDescriptions::toQFont(styled);
    QVERIFY(styledFont.italic());
    QVERIFY(styledFont.underline());
}

void TestFonts::cellHeightIsApproximated_data()
{
    QTest::addColumn<int>("cell");
    for (int cell : {12, 16, 24, 40})
        QTest::addRow("%d pixel cell", cell) << cell;
}

void TestFonts::cellHeightIsApproximated()
{
    QFETCH(int, cell);
    const QFont font = FontDescriptions::toQFont(describe(qint16(cell), 400, 0, 0x22));
    QVERIFY2(qAbs(QFontMetrics(font).height() - cell) <= 1, qPrintable(QString::number(QFontMetrics(font).height())));
    QVERIFY(font.pixelSize() < cell);
}

void TestFonts::defaultsSurviveTheRoundTrip_data()
{
    QTest::addColumn<FontKind>("kind");
    QTest::newRow("directory") << FontKind::Directory;
    QTest::newRow("text") << FontKind::Text;
    QTest::newRow("phone book") << FontKind::Phone;
}

void TestFonts::defaultsSurviveTheRoundTrip()
{
    QFETCH(FontKind, kind);
    const FontDescription d = FontSlots::defaults(kind);
    QCOMPARE(FontDescriptions::fromQFont(FontDescriptions::toQFont(d), d), d);
}

void TestFonts::fromQFontTakesOnlyChanges()
{
    const FontDescription dir = FontSlots::defaults(FontKind::Directory);
    QFont chosen = FontDescriptions::toQFont(dir);

    // The dialog hands back point sizes.
    QFont points = chosen;
    points.setPointSizeF(18 / FontDescriptions::pixelsPerPoint());
    QCOMPARE(FontDescriptions::fromQFont(points, dir).height, -18);

    QFont boldItalic = chosen;
    boldItalic.setWeight(QFont::Bold);
    boldItalic.setItalic(true);
    FontDescription expected = dir;
    expected.weight = 700;
    expected.italic = 1;
    QCOMPARE(FontDescriptions::fromQFont(boldItalic, dir), expected);

    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(11);
    const FontDescription monoD = FontDescriptions::fromQFont(mono, dir);
    QCOMPARE(monoD.faceName, QByteArray("DejaVu Sans Mono"));
    QCOMPARE(monoD.pitchAndFamily & FontPitch::Mask, FontPitch::Fixed);
    QCOMPARE(monoD.quality, dir.quality);

    QFont longName(QString(40, QChar(0xe9)));   // two UTF-8 bytes each
    QCOMPARE(FontDescriptions::fromQFont(longName, dir).faceName, QString(15, QChar(0xe9)).toUtf8());
}

void TestFonts::noticeIsPostedToTheKindsLiveViews()
{
    TestServices services;
    FontSlots fontSlots(services);
    NoticeCounter text1, text2, directory, ask, unregistered;
    auto doomed = std::make_unique<NoticeCounter>();
    auto gone = std::make_unique<NoticeCounter>();
    fontSlots.registerView(FontKind::Text, &text1);
    fontSlots.registerView(FontKind::Text, &text2);
    fontSlots.registerView(FontKind::Text, &text2);   // twice is once
    fontSlots.registerView(FontKind::Text, doomed.get());
    fontSlots.registerView(FontKind::Text, gone.get());
    gone.reset();   // destroyed without unregistering
    fontSlots.registerView(FontKind::Text, &unregistered);
    fontSlots.unregisterView(FontKind::Text, &unregistered);
    fontSlots.registerView(FontKind::Directory, &directory);
    fontSlots.registerView(FontKind::Ask, &ask);   // forms keep their font

    fontSlots.setFont(FontKind::Text, describe(-14, 400, 2, 1));
    fontSlots.setFont(FontKind::Ask, describe(-14, 400, 2, 1));
    QCOMPARE(text1.notices, 0);   // posted, not sent
    doomed.reset();
    QCoreApplication::processEvents();
    QCOMPARE(text1.notices, 1);
    QCOMPARE(text2.notices, 1);
    QCOMPARE(directory.notices, 0);
    QCOMPARE(ask.notices, 0);
    QCOMPARE(unregistered.notices, 0);

    // The notice's receiver finds the new font.
    QCOMPARE(fontSlots.font(FontKind::Text).pixelSize(), 14);
}

void TestFonts::fontIsMadeOnceUntilAChange()
{
    TestServices services;
    FontSlots fontSlots(services);
    SettingsAccess settings(services.settings());
    QCOMPARE(fontSlots.font(FontKind::Text).pixelSize(), 12);
    settings.writeInt(Sect::TextFont, Key::Height, -20);
    QCOMPARE(fontSlots.font(FontKind::Text).pixelSize(), 12);   // not read again

    // After a change the font is made again, from the file.
    fontSlots.setFont(FontKind::Directory, describe(-15, 700, 2, 34));
    QCOMPARE(fontSlots.font(FontKind::Text).pixelSize(), 12);
    fontSlots.setFont(FontKind::Text, describe(-16, 700, 2, 1));
    settings.writeInt(Sect::TextFont, Key::Height, -30);
    const QFont remade = fontSlots.font(FontKind::Text);
    QCOMPARE(remade.pixelSize(), 30);
    QCOMPARE(remade.weight(), int(QFont::Bold));
}

void TestFonts::chooseFontWritesTheChoice()
{
    TestServices services;
    FontSlots fontSlots(services);
    NoticeCounter view;
    fontSlots.registerView(FontKind::Directory, &view);
    fontSlots.font(FontKind::Directory);
    QFont offered;
    fontSlots.setDialogRunner([&](const QFont &initial, FontKind, QWidget *) -> std::optional<QFont> {
        offered = initial;
        QFont chosen = initial;
        chosen.setWeight(QFont::Bold);
        chosen.setUnderline(true);   // the dialog's effects are not offered
        chosen.setPointSizeF(initial.pixelSize() / FontDescriptions::pixelsPerPoint());
        return chosen;
    });
    QVERIFY(fontSlots.chooseFont(FontKind::Directory, nullptr));
    QCOMPARE(offered.pixelSize(), 11);
    QCOMPARE(sectionLines(services, Sect::DirFont),
             (QByteArrayList{"Height=-11", "Weight=700", "Quality=2", "PitchAndFamily=34"}));
    QCOMPARE(fontSlots.font(FontKind::Directory).weight(), int(QFont::Bold));
    QCoreApplication::processEvents();
    QCOMPARE(view.notices, 1);
}

void TestFonts::chooseFontCancelChangesNothing()
{
    TestServices services;
    FontSlots fontSlots(services);
    NoticeCounter view;
    fontSlots.registerView(FontKind::Text, &view);
    // With nothing stored the dialog starts from no size at all.
    int offeredPixels = -2;
    fontSlots.setDialogRunner([&](const QFont &initial, FontKind, QWidget *) -> std::optional<QFont> {
        offeredPixels = initial.pixelSize();
        return std::nullopt;
    });
    QVERIFY(!fontSlots.chooseFont(FontKind::Text, nullptr));
    QCOMPARE(offeredPixels, -1);
    QCOMPARE(sectionLines(services, Sect::TextFont), QByteArrayList{});
    QCoreApplication::processEvents();
    QCOMPARE(view.notices, 0);
}

void TestFonts::printerFontStartsFromTheTextFont()
{
    TestServices services;
    FontSlots fontSlots(services);
    QVERIFY(!fontSlots.printerFont());
    FontKind asked = FontKind::Directory;
    fontSlots.setDialogRunner([&](const QFont &initial, FontKind kind, QWidget *) -> std::optional<QFont> {
        asked = kind;
        QFont chosen = initial;
        chosen.setPixelSize(10);
        return chosen;
    });
    QVERIFY(fontSlots.chooseFont(FontKind::Printer, nullptr));
    QCOMPARE(asked, FontKind::Printer);
    QCOMPARE(sectionLines(services, Sect::PrinterFont),
             (QByteArrayList{"Height=-10", "Weight=400", "Quality=2", "PitchAndFamily=1"}));
    QCOMPARE(fontSlots.printerFont()->pixelSize(), 10);
    QCOMPARE(fontSlots.font(FontKind::Printer).pixelSize(), 10);
}

void TestFonts::usePrinterFontToggle()
{
    TestServices services;
    FontSlots fontSlots(services);
    SettingsAccess settings(services.settings());
    const QByteArray absent("<absent>");

    QVERIFY(!fontSlots.usePrinterFont());
    fontSlots.toggleUsePrinterFont();   // no printer font: nothing happens
    QCOMPARE(settings.readText(Sect::PrinterSettings, Key::UsePrinterFont, absent), absent);

    fontSlots.setFont(FontKind::Printer, describe(-10, 400, 2, 1));
    QVERIFY(!fontSlots.usePrinterFont());
    fontSlots.toggleUsePrinterFont();
    QCOMPARE(settings.readText(Sect::PrinterSettings, Key::UsePrinterFont, absent), QByteArray("1"));
    QVERIFY(fontSlots.usePrinterFont());
    fontSlots.toggleUsePrinterFont();
    QCOMPARE(settings.readText(Sect::PrinterSettings, Key::UsePrinterFont, absent), QByteArray("0"));
    QVERIFY(!fontSlots.usePrinterFont());

    // A flag left on without a printer font shows no check mark.
    settings.writeFlag(Sect::PrinterSettings, Key::UsePrinterFont, true);
    settings.writeInt(Sect::PrinterFont, Key::Height, 0);
    QVERIFY(!fontSlots.usePrinterFont());
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
