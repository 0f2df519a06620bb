// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the user's language: which language is chosen, the English
// window's texts against its designed layout, and the settings file, which
// is the same whatever language wrote or reads it.
#include "program/translations.h"
#include "resources/texts.h"
#include "testkit/file_bytes.h"
#include "tests/support/form_fixture.h"
#include "ui/panel.h"
#include "ui/spin_field.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTranslator>

#include <optional>

namespace {

TEST(ChosenLanguage, TheFirstOfTheUsersLanguagesThatIsEnglishOrRussianWins)
{
    struct Case {
        QStringList uiLanguages;
        QString expected;
    };
    const Case cases[] = {
        {{"en-US", "en-Latn-US", "en"}, "en"},
        {{"en-GB"}, "en"},
        {{"ru-RU", "ru-Cyrl-RU", "ru"}, "ru"},
        {{"de", "de-DE", "en", "en-US"}, "en"},
        {{"uk-UA", "ru", "en"}, "ru"},
        {{"ru", "en"}, "ru"},
        {{"C"}, ""},
        {{"fr", "fr-FR"}, ""},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chosenLanguage(c.uiLanguages), c.expected) << c.uiLanguages.join(u',').toStdString();
}

// The program's English translation, as the build makes it, installed while
// this lives.
class English {
public:
    English()
    {
        EXPECT_TRUE(m_translator.load(QStringLiteral("velmora_en"), QStringLiteral(VELMORA_TRANSLATIONS_DIR)));
        QCoreApplication::installTranslator(&m_translator);
    }
    ~English() { QCoreApplication::removeTranslator(&m_translator); }
    English(const English &) = delete;
    English &operator=(const English &) = delete;

private:
    QTranslator m_translator;
};

enum class Language { Russian, English };

std::string nameOf(Language language)
{
    return language == Language::English ? "English" : "Russian";
}

// The room a control gives its text, as laid out by design.
int textRoom(QWidget *control)
{
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // A line edit keeps a margin of 2 pixels inside its frame.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        return edit->contentsRect().width() - 2 * frame - 2 * 2;
    }
    return control->contentsRect().width();
}

struct WindowTexts : FormFixture, testing::WithParamInterface<Language> {
    std::optional<English> english;

    void SetUp() override
    {
        if (GetParam() == Language::English)
            english.emplace();
        restart();
        showAndActivate();
    }
};

TEST_P(WindowTexts, EachControlsTextsFitItAsDesigned)
{
    const WindowControls w = ui();
    // Labels that size themselves to their text may grow as far as the next
    // control, or their panel's edge.
    const auto upTo = [](QWidget *label, int limit) { return limit - label->x(); };
    const auto panelEdge = [](QWidget *panel) { return panel->contentsRect().right() + 1; };
    struct Shown {
        const char *name;
        QWidget *control;
        int room;
        QStringList texts;
    };
    const Shown controls[] = {
        {"playButton", w.playButton, textRoom(w.playButton), {texts::play()}},
        {"stopButton", w.stopButton, textRoom(w.stopButton), {texts::stop()}},
        {"startButton", w.startButton, textRoom(w.startButton), {texts::start()}},
        {"nextButton", w.nextButton, textRoom(w.nextButton), {texts::next()}},
        {"runStatusLabel", w.runStatusLabel, textRoom(w.runStatusLabel), {texts::programRunning(), texts::delayLeft().arg(23).arg(59).arg(59)}},
        {"pauseCountdownLabel", w.pauseCountdownLabel, upTo(w.pauseCountdownLabel, panelEdge(w.pauseCountdownPanel)), {texts::timer(), texts::play()}},
        {"muteOptionLabel", w.muteOptionLabel, upTo(w.muteOptionLabel, w.hideDelayBox->x()),
         {texts::muteInPausesDesigned(), texts::muteInPauses(), texts::keepSoundInPauses()}},
        {"delayDisplayLabel", w.delayDisplayLabel, upTo(w.delayDisplayLabel, panelEdge(w.optionsPanel)), {texts::displayOn(), texts::displayOff()}},
        {"aboutTitleLabel", w.aboutTitleLabel, textRoom(w.aboutTitleLabel), {texts::aboutTitle()}},
        {"aboutAuthorsLabel", w.aboutAuthorsLabel, textRoom(w.aboutAuthorsLabel), {texts::aboutAuthors()}},
        {"aboutRightsLabel", w.aboutRightsLabel, textRoom(w.aboutRightsLabel), {texts::aboutRights()}},
        {"slotFileField1", w.slotFileFields[0], textRoom(w.slotFileFields[0]), {texts::placeholder()}},
        {"slotFileField2", w.slotFileFields[1], textRoom(w.slotFileFields[1]), {texts::placeholder()}},
    };
    for (const Shown &shown : controls) {
        const QFontMetrics metrics(shown.control->font());
        for (const QString &text : shown.texts)
            EXPECT_LE(metrics.horizontalAdvance(text), shown.room) << shown.name << ": \"" << text.toStdString() << "\"";
    }

    // The start delay's field sits in the gap between the text's words.
    const QString startAfter = texts::startAfter();
    const QRegularExpressionMatch words = QRegularExpression(QStringLiteral("^(.*\\S)( {2,})(\\S.*)$")).match(startAfter);
    ASSERT_TRUE(words.hasMatch()) << startAfter.toStdString();
    const QFontMetrics metrics(w.startAfterLabel->font());
    const int left = w.startAfterLabel->geometry().left() + w.startAfterLabel->contentsRect().left();
    EXPECT_LE(left + metrics.horizontalAdvance(words.captured(1)), w.startDelayField->geometry().left()) << "the words before it";
    EXPECT_GE(left + metrics.horizontalAdvance(words.captured(1) + words.captured(2)), w.startDelayField->geometry().right())
        << "the words after it";
    EXPECT_LE(metrics.horizontalAdvance(startAfter), textRoom(w.startAfterLabel));
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTexts, testing::Values(Language::Russian, Language::English),
                         [](const testing::TestParamInfo<Language> &info) { return nameOf(info.param); });

// Every text of the English window that a reader reads is English: none is
// left in the program's own language.
struct EnglishWindow : English, FormFixture {};

TEST_F(EnglishWindow, ShowsNoTextInTheProgramsOwnLanguage)
{
    showAndActivate();
    ui().aboutPanel->show(); // the about panel
    const QRegularExpression russian(QStringLiteral("\\p{Cyrillic}"));
    int looked = 0;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        QStringList shown{widget->toolTip()};
        if (auto *label = qobject_cast<QLabel *>(widget))
            shown << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            shown << button->text();
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            shown << edit->text();
        for (const QString &text : shown) {
            looked += !text.isEmpty();
            EXPECT_FALSE(text.contains(russian)) << widget->objectName().toStdString() << ": " << text.toStdString();
        }
    }
    EXPECT_GT(looked, 20) << "the window's texts were looked at";
    ASSERT_EQ(messages.shown.size(), 1) << "no settings file yet";
    EXPECT_FALSE(messages.shown.front().contains(russian)) << messages.shown.front().toStdString();
}

// The window shows an empty slot's placeholder in its language; the file
// keeps it in the program's own, so that any language reads it back.
struct AcrossLanguages : FormFixture {
    std::optional<English> english;

    // A fresh window on the start directory, in the language given.
    void openIn(Language language)
    {
        form.reset();
        english.reset();
        if (language == Language::English)
            english.emplace();
        restart();
        showAndActivate();
        messages.shown.clear();
    }

    QByteArray closeAndRead()
    {
        EXPECT_TRUE(form->close());
        return readFile(startDir.file(QStringLiteral("ZT.cfg"))).value_or(QByteArray());
    }
};

TEST_F(AcrossLanguages, TheSettingsFileIsTheSameWhateverLanguageWritesOrReadsIt)
{
    // Slot 1 keeps its placeholder; a name that only holds the placeholder's
    // words is a name like any other.
    const QStringList names = {QStringLiteral("/звуки/звонок.wav"), QString(),
                               texts::storedPlaceholder() + QStringLiteral(".wav")};
    struct Case {
        Language writer;
        Language reader;
    };
    std::optional<QByteArray> written;
    for (const Case c : {Case{Language::Russian, Language::English}, Case{Language::English, Language::Russian},
                         Case{Language::English, Language::English}, Case{Language::Russian, Language::Russian}}) {
        SCOPED_TRACE("written in " + nameOf(c.writer) + ", read in " + nameOf(c.reader));
        QFile::remove(startDir.file(QStringLiteral("ZT.cfg")));
        openIn(c.writer);
        for (int i = 0; i < names.size(); ++i)
            ui().slotFileFields[i + 1]->setText(names[i]);
        const QByteArray bytes = closeAndRead();
        EXPECT_TRUE(bytes.startsWith("0\r\n\xef\xe5\xf0\xe5\xf2\xe0\xf9\xe8\xf2\xe5 "))
            << "slot 1 holds the placeholder in Russian, in Windows-1251";
        if (written) {
            EXPECT_EQ(bytes, *written) << "every language writes the same file";
        }
        written = bytes;

        openIn(c.reader);
        EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_EQ(ui().slotFileFields[0]->text(), texts::placeholder());
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(ui().slotFileFields[i + 1]->text(), names[i]);
        ui().startButton->click();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.front(), texts::replacePlaceholders()) << "the placeholder is refused as such";
        EXPECT_TRUE(texts::replacePlaceholders().contains(u'"' + texts::placeholder() + u'"'))
            << "the refusal quotes the placeholder as the window shows it";
        EXPECT_EQ(closeAndRead(), bytes) << "read and written back unchanged";
    }
}

// The banner is a picture: the build draws its words in the program's own
// language, the window draws them afresh in another. Either way they stay
// clear of the picture's edges.
TEST_F(AcrossLanguages, TheBannersWordsAreInTheWindowsLanguage)
{
    const QImage own = QImage(QStringLiteral(":/pictures/banner.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(own.isNull());
    const QRgb background = qRgb(0, 0, 255);
    for (const Language language : {Language::Russian, Language::English}) {
        SCOPED_TRACE(nameOf(language));
        openIn(language);
        const QImage shown = ui().banner->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown.size(), own.size());
        if (language == Language::Russian)
            EXPECT_EQ(shown, own);
        else
            EXPECT_NE(shown, own) << "the words are the program's own language's";
        for (const int x : {0, shown.width() - 1}) {
            for (int y = 0; y < shown.height(); ++y)
                ASSERT_EQ(shown.pixel(x, y), background) << "at " << x << "," << y;
        }
    }
}

} // namespace
