// quorvane-render: draws one chart with the program's own renderer, offscreen, and writes it as a PNG.
#include "app/Config.h"
#include "app/Language.h"
#include "app/WindowDisplay.h"
#include "chart/BitmapManager.h"
#include "chart/CandleChart.h"
#include "chart/CandleChartForm.h"
#include "chart/LineChartSetupList.h"
#include "data/PairList.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/Bitmap32.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "scoring/EquityPage.h"
#include "scoring/JournalNoteForm.h"
#include "scoring/ProgramData.h"
#include "scoring/TestReview.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// Printed by handleCommonOptions on --help. In run, --equity is checked first, then --review, and
// otherwise the plain chart page is drawn.
const char* help =
    "usage: quorvane-render --pair PAIR --step STEP --from \"YYYY-MM-DD[ HH:MM]\" --out FILE.png\n"
    "                       [--count N] [--ahead N] [--lines \"KIND,PERIOD,...\"] [--size WxH]\n"
    "                       [--context] [--program-dir DIR]\n"
    "       quorvane-render --review TEST --session N --out FILE.png [--replays] [--size WxH] [--file SCORE_TXT]\n"
    "                       [--lines \"KIND,PERIOD,...\"] [--context] [--program-dir DIR]\n"
    "       quorvane-render --equity [--replays] --out FILE.png [--size WxH] [--file SCORE_TXT]\n"
    "Draws the chart of N bars (default 20) of a pre-calculated pair, as the chart window shows it.\n"
    "STEP is one of 1m 5m 30m 1h 6h 1d. --ahead N draws the answer page: N more bars, the entry and\n"
    "exit price lines and the veil over the question bars. --lines takes the indicator lines as the\n"
    "settings store them (pairs of kind and period, \"1,2,4,0\" = moving average 20 and ±1 SD 5;\n"
    "\"7,1,8,0,9,0\" = RSI 14, MACD 12,26,9 and Ichimoku 9,26,52).\n"
    "--size is the size of the chart's view (default 800x600); the PNG has exactly that size.\n"
    "--context splits the view as the chart window does with the context chart on: the page on\n"
    "the left, on the right the next larger time scale (1m 5m 30m 1h 6h 1d → 5m 30m 1h 6h 1d 7d)\n"
    "up to the bar holding the question's last, that bar made only of the bars shown; on an\n"
    "answer page it runs on to the exit, with the same markers and veil.\n"
    "--review draws answer page N (1-20) of finished test TEST (numbered as the score board numbers\n"
    "them; score.txt of the data folder unless --file) as the review shows it: the chart window's two\n"
    "bars of texts around the view, the lines drawn on that answer and its note, and the result card; that\n"
    "PNG is 38 pixels higher than --size. With --replays, finished replay TEST (user/replay.txt unless --file)\n"
    "as the replays' review shows it: its levels, its exit and how it closed.\n"
    "--equity draws the score board's equity page: the finished tests' results added up answer by\n"
    "answer in yen and pips, or with --replays the replays' positions in yen and R beside holding\n"
    "each to its horizon, and their R in bins (user/replay.txt unless --file); --size defaults to\n"
    "the board's 770x410 and is at least 480x360.\n"
    "--lang ja|en chooses the language of the texts drawn (else config.txt's, else the desktop's).\n";

// The message names the precalc command that makes the missing bar file, so it also says how to
// recover.
void requireFile(const std::string& fileName, TPair pair) {
    if (!fileExists(fileName)) {
        throw FileError("\"" + fileName + "\" is missing: run \"quorvane-data precalc " + pair.getToString() +
                        "\" to make it");
    }
}

std::pair<int, int> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char tail;
    // sscanf must fill exactly the two numbers. "800x600px" or "800x600 " return 3 because %c
    // takes the tail, and "800" returns 1, so all of these are refused. Each side must also be 1
    // to 8000.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 8000 || h > 8000) {
        throw UsageError("--size must be WIDTHxHEIGHT, each 1 to 8000: '" + text + "'");
    }
    return {w, h};
}

// Two checks in turn: text that does not parse at all becomes a usage error, then entries that
// parse but are not drawable lines are removed.
TLineChartSetupList linesFrom(const Arguments& args) {
    TLineChartSetupList lines;
    try {
        lines.fromText(args.value("--lines"));
    } catch (const std::exception&) {
        throw UsageError("--lines must be integers in pairs of kind and period: '" + args.value("--lines") + "'");
    }
    const std::vector<std::string> invalid = lines.removeInvalidEntries();
    // Only the first rejected entry is named, even when several were removed.
    if (!invalid.empty()) {
        throw UsageError("--lines: \"" + invalid.front() +
                         "\" is no line, or a third oscillator: kinds are 0 to 9, periods 0 to 15; kinds 1 and 4 "
                         "to 6 take bar periods (0 to 5) only, RSI (7) periods 0 to 2 (9, 14, 21), MACD (8) and "
                         "Ichimoku (9) period 0; at most two of RSI and MACD");
    }
    return lines;
}

void writePng(const QImage& image, const std::string& fileName) {
    // QImage::save reports failure by returning false. It is turned into a FileError, so main
    // exits with 1.
    if (!image.save(QString::fromStdString(fileName), "PNG")) {
        throw FileError("cannot write \"" + fileName + "\"");
    }
}

// The review's answer page, drawn by the program's own chart window and display offscreen.
int runReview(const Arguments& args, int w, int h) {
    // The value of --review is the test's number. --session chooses the answer page within that
    // test.
    if (!args.has("--session") || !args.has("--out")) {
        throw UsageError("--review needs --session and --out");
    }
    const int number = args.intValue("--review", 0);
    const int session = args.intValue("--session", 0);
    // The session range comes from TTestResult::sessionCount.
    if (session < 1 || session > TTestResult::sessionCount) {
        throw UsageError("--session must be 1 to 20");
    }
    // A --file that is given must exist as a file. It is checked before anything is opened.
    if (args.has("--file") && !fileExists(args.value("--file"))) {
        throw FileError("\"" + args.value("--file") + "\" is not a score file: it is missing or a folder");
    }
    TLineChartSetupList lines = linesFrom(args);
    // --replays switches both the history that is read and the numbering to the replays.
    const TTestKind kind = args.has("--replays") ? TTestKind::replay : TTestKind::plain;
    // Read and priced as the program and the scores command read it.
    TProgramData data;
    // Only the files of this one kind are opened, or, with --file, that one file.
    data.openOrThrow(TDataFiles::only(kind, args.value("--file")));
    const TPairList& pairs = data.pairs();
    // Test number N is element N-1 of the numbered list. For example, --review 3 takes tests[2],
    // and with 2 finished tests it is refused.
    const std::vector<const TTestResult*> tests = TTestReview::numberedTests(*data.history(kind));
    if (number < 1 || number > static_cast<int>(tests.size())) {
        throw UsageError("--review: there are " + std::to_string(tests.size()) + " finished tests, numbered from 1");
    }
    const TTestResult& reviewed = *tests[static_cast<size_t>(number - 1)];
    // The bar file required is that of the reviewed test's own pair and step. --pair and --step
    // play no part here.
    requireFile(getOhlcFileName(reviewed.pair, reviewed.timeStep), reviewed.pair);

    const TBitmapManager pictures;
    TfrmCandleChart window;
    // The main chart and the context chart both read pair info from the data just opened.
    window.chart->pairs = &pairs;
    window.context->pairs = &pairs;
    window.setContextVisible(args.has("--context"));
    // The window is 38 pixels taller than the asked view, to hold the two 19-pixel bars of texts.
    // So the grabbed PNG is w by h+38.
    window.resize(w, h + 38); // the two bars of 19 pixels
    window.show();
    // The window is shown and pending events are processed before drawing, so it has taken its
    // size.
    QApplication::processEvents();
    // The state callback does nothing, so state changes during the review are ignored here.
    TWindowDisplay display(
        {&window, nullptr, nullptr, &pictures, &lines}, [](TTestState) {}, nullptr);
    // The lines the user drew on that answer and its note, as the review shows them.
    display.drawnLinesOnScreen = [&data, &reviewed, session, kind] {
        return data.drawings().of(kind, reviewed, session);
    };
    // Demo marks come from the pair states of the opened data.
    display.isDemo = [&data](TPair pair) { return data.pairStates().of(pair).demo(); };
    display.noteOnScreen = [&data, &reviewed, session, kind] {
        return TfrmJournalNote::summary(data.journal().of(kind, reviewed, session));
    };
    TTestReview review(reviewed, number, display, kind);
    review.show(session);
    // After review.show, each chart's lineErrors lists the lines it could not draw. Any entry on
    // either chart stops the run before a PNG is written.
    for (const TCandleChart* chart : {window.chart.get(), window.context.get()}) {
        if (!chart->lineErrors.empty()) {
            throw FileError("a line could not be drawn: " + chart->lineErrors.front());
        }
    }
    // grab captures the whole window, including the text bars, not only the chart view.
    writePng(window.grab().toImage(), args.value("--out"));
    return 0;
}

// The score board's equity page, drawn at the size asked.
int runEquity(const Arguments& args) {
    if (!args.has("--out")) {
        throw UsageError("--equity needs --out");
    }
    // The default is the score board's own size. The size must still pass TEquityPage's least
    // width and height.
    const auto [w, h] = parseSize(args.value("--size", "770x410"));
    if (w < TEquityPage::leastWidth || h < TEquityPage::leastHeight) {
        throw UsageError("--equity: --size must be at least 480x360 (the chart window's least view)");
    }
    if (args.has("--file") && !fileExists(args.value("--file"))) {
        throw FileError("\"" + args.value("--file") + "\" is not a score file: it is missing or a folder");
    }
    const TTestKind kind = args.has("--replays") ? TTestKind::replay : TTestKind::plain;
    TProgramData data;
    data.openOrThrow(TDataFiles::only(kind, args.value("--file")));
    TBitmap32 page;
    // Replays are drawn from their history together with a cache of bar files, which the help uses
    // to set each position beside holding it to its horizon. Plain tests are summed from their
    // history alone.
    if (kind == TTestKind::replay) {
        TBarFileCache files;
        TEquityPage::drawReplays(page, TEquity::ofReplays(*data.history(kind), files), {w, h});
    } else {
        TEquityPage::drawTests(page, TEquity::ofTests(*data.history(kind)), {w, h});
    }
    writePng(page.image(), args.value("--out"));
    return 0;
}

// The texts drawn in Japanese or English: --lang, else config.txt's language, else the desktop's.
void speak(const Arguments& args) {
    // Only an explicit --lang is checked here. A language read from config.txt goes to
    // Language::choose unchecked, together with the desktop's languages.
    const std::string choice = args.has("--lang") ? args.value("--lang") : TConfig::readLanguage();
    if (args.has("--lang") && choice != "ja" && choice != "en") {
        throw UsageError("--lang must be ja or en: '" + choice + "'");
    }
    const QString language = Language::choose(QString::fromStdString(choice), QLocale::system().uiLanguages());
    const QString folder = QString::fromStdString(getProgramFolder()) + QStringLiteral("translations");
    // Installation reads from the translations folder under the program folder. A failure there
    // stops the run before anything is drawn.
    if (!Language::install(language, folder)) {
        throw FileError("the English texts (" + folder.toStdString() + "/quorvane_en.qm) could not be read");
    }
}

int run(const std::vector<std::string>& words) {
    // Each option in the first list takes a value. Those in the second list are flags.
    const Arguments args(words,
                         {"--pair", "--step", "--from", "--count", "--ahead", "--lines", "--size", "--program-dir",
                          "--out", "--review", "--session", "--file", "--lang"},
                         {"--help", "--context", "--equity", "--replays"});
    // A true return means the call was already served, as with --help, and the run ends with 0.
    if (handleCommonOptions(args, help)) {
        return 0;
    }
    // The language is installed before any mode draws, so every text drawn uses it.
    speak(args);
    if (args.has("--equity")) {
        return runEquity(args);
    }
    if (args.has("--review")) {
        // For a review, --size is the size of the chart view, not of the PNG.
        const auto [w, h] = parseSize(args.value("--size", "800x600"));
        return runReview(args, w, h);
    }
    if (!args.has("--pair") || !args.has("--step") || !args.has("--from") || !args.has("--out")) {
        throw UsageError("--pair, --step, --from and --out are needed");
    }
    const TPair pair = pairNamed(args.value("--pair"));
    const TTimeStep step = stepNamed(args.value("--step"));
    const std::int32_t from = parseStamp(args.value("--from"));
    const int count = args.intValue("--count", 20);
    const int ahead = args.intValue("--ahead", 0);
    // count is the number of question bars and ahead the number of answer bars after them. Each is
    // limited to 1000.
    if (count < 1 || count > 1000 || ahead < 0 || ahead > 1000) {
        throw UsageError("--count must be 1 to 1000 and --ahead 0 to 1000");
    }
    const auto [w, h] = parseSize(args.value("--size", "800x600"));
    TLineChartSetupList lines = linesFrom(args);

    requireFile(getOhlcFileName(pair, step), pair);
    const TPairList pairs(getPairInfoFileName());
    const TBitmapManager pictures;

    // With --context, the width w is split: the main view gets w - besideWidth and the context
    // chart the rest. Without it the main view takes all of w.
    const int besideWidth = args.has("--context") ? TfrmCandleChart::contextWidthFor(w) : 0;
    TImgView32 view, besideView;
    view.resize(w - besideWidth, h);
    // The context view is never zero wide, but it is only drawn and composed when besideWidth is
    // above 0.
    besideView.resize(std::max(besideWidth, 1), h);
    TCandleChart chart(&view), beside(&besideView);
    chart.pairs = &pairs;
    beside.pairs = &pairs;
    beside.style.compact = true;
    beside.setSize(besideWidth, h);
    // For example, --count 20 --ahead 5 gives a page of 25 bars, of which the first 20 are the
    // question.
    TChartPage page{pair, step, from, count + ahead, count};
    TPairStates states;
    // Only this pair's state is refreshed, to learn whether its history is demo data.
    states.refresh(pair);
    page.demo = states.of(pair).demo();
    drawChartPage(chart, page, TChartPageData::of(page, &lines), pictures);
    if (besideWidth > 0) {
        drawContextPage(beside, chart, page, TChartPageData::contextOf(page, &lines), pictures);
    }
    const auto& drawn = chart.bars.items();
    // If no bar of the page is valid, for example when --from lies past the end of the history,
    // the run fails instead of writing an empty chart.
    if (std::none_of(drawn.begin(), drawn.end(), [](const THistoricalRecord& r) { return r.getIsValid(); })) {
        throw FileError("no bar of " + pair.getToString() + " " + args.value("--step") + " has a price from " +
                        args.value("--from") + " on (" + std::to_string(count + ahead) + " bars): nothing to draw");
    }
    // A line asked for that could not be drawn makes the picture wrong: no picture.
    for (const TCandleChart* c : {&chart, &beside}) {
        if (!c->lineErrors.empty()) {
            throw FileError("a line could not be drawn: " + c->lineErrors.front());
        }
    }
    // With the context chart on, the main image is painted at x 0 and the context image at x = w -
    // besideWidth, inside one w by h image.
    QImage image = view.compose();
    if (besideWidth > 0) {
        QImage whole(w, h, image.format());
        QPainter painter(&whole);
        painter.drawImage(0, 0, image);
        painter.drawImage(w - besideWidth, 0, besideView.compose());
        painter.end();
        image = whole;
    }
    writePng(image, args.value("--out"));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Unless the user has already chosen a Qt platform, the offscreen one is used, so no display
    // is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Taken before Qt reads the command line: it takes -session and its value for itself.
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Qt sees only the program name, so none of the tool's own options, such as --session, reach
    // it.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    installFontSubstitutions();
    setMessageSink([](MessageKind, const std::string& text) { std::cerr << text << '\n'; });
    try {
        return run(words);
    } catch (const UsageError& e) {
        std::cerr << "quorvane-render: " << e.what() << " (see --help)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quorvane-render: " << e.what() << '\n';
        return 1;
    }
}
