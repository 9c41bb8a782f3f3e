#include "scoring/ScoreForm.h"

#include "chart/BitmapManager.h"
#include "chart/Numbering.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
#include "platform/KeptKeys.h"
#include "scoring/EquityPage.h"
#include "scoring/SkillPage.h"
#include "scoring/TestOrigins.h"
#include "scoring/TestReview.h"

#include <QAbstractListModel>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <functional>
#include <vector>

// The finished tests to review, newest first, each worded only when the list shows it: a lifetime's
// history fills the choice without formatting (or measuring) 100,000 lines.
class TReviewChoiceModel : public QAbstractListModel {
public:
    struct Row {
        TDateTime start;
        TPair pair;
        int timeStep;
        bool demo;
    };
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const int n = rowCount() - index.row(); // the test's number
        if (role == Qt::UserRole) {
            return n;
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        return lineOf(n, rows_[static_cast<size_t>(n - 1)]);
    }
    static QString lineOf(int n, const Row& r) {
        return QStringLiteral("No.%1  %2  %3  %4%5")
            .arg(n)
            .arg(QString::fromStdString(TIDateTime{dateTimeToMinute(r.start)}.getToDateTimeString()))
            .arg(QString::fromStdString(r.pair.getToString()))
            .arg(QString::fromStdString(TQuorvaneTimeStep(quorvaneTimeStepSerialOf(r.timeStep)).getToDisplayString()))
            .arg(r.demo ? TfrmScore::tr("  (デモ)") : QString());
    }
    // The widest line a history of up to 99,999 tests gives in `metrics`: a demo test of the widest time scale.
    static int widestLine(const QFontMetrics& metrics) {
        int widest = 0;
        for (int k = 0; k < TQuorvaneTimeStep::count; ++k) {
            const Row r{encodeDateTime(2026, 12, 28) + 0.9, TPair(TPair::USDJPY),
                        TQuorvaneTimeStep(k).getTimeStep().getSerial(), true};
            widest = std::max(widest, metrics.horizontalAdvance(lineOf(99999, r)));
        }
        return widest;
    }

private:
    std::vector<Row> rows_;
};

TfrmScore* frmScore = nullptr;

namespace {
struct MenuItem {
    const char* caption;
    const char* note;
};
constexpr MenuItem menuItems[] = {
    {"Test Result", QT_TRANSLATE_NOOP("TScoreMenu", "最後に行ったテストのスコアを表示します")},
    {"Total Result", QT_TRANSLATE_NOOP("TScoreMenu", "これまでのテスト結果を集計して表示します")},
    {"Rating", QT_TRANSLATE_NOOP("TScoreMenu", "平均レーティングをペアとタイムスケール別に表示します")},
    {"Max Profit", QT_TRANSLATE_NOOP("TScoreMenu", "最高収益額をペアとタイムスケール別に表示します")},
    {"Pair", QT_TRANSLATE_NOOP("TScoreMenu", "ペア毎にレーティングを表示します")},
    {"Time Scale", QT_TRANSLATE_NOOP("TScoreMenu", "タイムスケールごとにレーティングを表示します")},
    {"Bar", QT_TRANSLATE_NOOP("TScoreMenu", "予測先バー数ごとにレーティングを表示します")},
    {"Skill", QT_TRANSLATE_NOOP("TScoreMenu", "偶然より上手かどうかを表示します")},
    {"Equity", QT_TRANSLATE_NOOP("TScoreMenu", "答えごとの損益の推移を表示します")},
};
constexpr int menuWidth = 768, menuHeight = 49;

// What breaking a note before `at` costs. Words with spaces between them break only at a space (the space
// ends the line before it). A Japanese note breaks for nothing after a particle, little where kana meet
// kanji or katakana meet other script, much elsewhere, and most before what may not begin a line.
int breakCost(const QString& text, qsizetype at) {
    if (text.contains(QLatin1Char(' '))) {
        return text[at - 1] == QLatin1Char(' ') ? 0 : 1000;
    }
    static const QString particles = QStringLiteral("をにのとでてはがもかへや、");
    static const QString noLineStart =
        QStringLiteral("をにのとでてはがもかへや、。ぁぃぅぇぉっゃゅょァィゥェォッャュョー");
    auto katakana = [](QChar c) { return c >= QChar(0x30A0) && c <= QChar(0x30FF); };
    auto hiragana = [](QChar c) { return c >= QChar(0x3040) && c <= QChar(0x309F); };
    auto kanji = [](QChar c) { return c >= QChar(0x4E00) && c <= QChar(0x9FFF); };
    const QChar before = text[at - 1], after = text[at];
    if (noLineStart.contains(after)) {
        return 100;
    }
    if (particles.contains(before)) {
        return 0;
    }
    if (hiragana(before) && kanji(after)) {
        return 2;
    }
    return katakana(before) != katakana(after) ? 5 : 50;
}

// Splits a note into lines that fit, breaking where it reads best, in few lines of even length: no word
// cut in two and no line begun with a particle where the text can be laid out otherwise.
// `worstBreak`, when given, receives the dearest break of the lines chosen (breakCost; 0 for one line).
QStringList splitNote(const QString& text, const std::function<bool(const QString&)>& fits, int maxLines,
                      int* worstBreak = nullptr) {
    QStringList best;
    double bestCost = 1e300;
    int bestWorst = 0;
    // Every way of cutting the text into up to `maxLines` pieces that fit; a line more costs a little.
    for (int lines = 1; lines <= maxLines; ++lines) {
        std::vector<qsizetype> cuts(static_cast<size_t>(lines - 1));
        std::function<void(int, qsizetype)> tryCuts = [&](int k, qsizetype from) {
            if (k == lines - 1) {
                QStringList pieces;
                qsizetype at = 0;
                double cost = 20.0 * (lines - 1);
                int worst = 0;
                for (qsizetype cut : cuts) {
                    pieces << text.mid(at, cut - at).trimmed();
                    cost += breakCost(text, cut);
                    worst = std::max(worst, breakCost(text, cut));
                    at = cut;
                }
                pieces << text.mid(at);
                double longest = 0, shortest = 1e9;
                for (const QString& piece : pieces) {
                    if (!fits(piece)) {
                        return;
                    }
                    longest = std::max(longest, static_cast<double>(piece.size()));
                    shortest = std::min(shortest, static_cast<double>(piece.size()));
                }
                cost += longest - shortest;
                if (cost < bestCost) {
                    bestCost = cost;
                    best = pieces;
                    bestWorst = worst;
                }
                return;
            }
            for (qsizetype cut = from + 1; cut < text.size(); ++cut) {
                cuts[static_cast<size_t>(k)] = cut;
                tryCuts(k + 1, cut);
            }
        };
        tryCuts(0, 0);
    }
    if (worstBreak != nullptr) {
        *worstBreak = best.isEmpty() ? 1000 : bestWorst;
    }
    return best.isEmpty() ? QStringList{text} : best;
}
constexpr int pageBottom = 457; // the pages end here; the review strip lies below
} // namespace

TScoreMenu::TScoreMenu(QWidget* parent) : QWidget(parent) {
    setObjectName("smnScore");
    setFixedSize(menuWidth, menuHeight);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

int TScoreMenu::count() {
    return static_cast<int>(std::size(menuItems));
}
const char* TScoreMenu::caption(int index) {
    return menuItems[index].caption;
}
QString TScoreMenu::note(int index) {
    return QCoreApplication::translate("TScoreMenu", menuItems[index].note);
}
QKeySequence TScoreMenu::keyOf(int index) {
    return QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + index));
}

QFont TScoreMenu::noteFont() {
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(9);
    return font;
}

QFont TScoreMenu::captionFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

int TScoreMenu::itemLeft(int index) {
    // Each item as wide as its caption, or its note broken into three lines that read well (no word cut), needs;
    // and an even share of what is left. Worked out once for the notes of the language spoken.
    static QString notesOf;
    static std::vector<int> least;
    QString notes;
    for (int i = 0; i < count(); ++i) {
        notes += note(i) + QLatin1Char('\n');
    }
    if (notes != notesOf) {
        const QFontMetrics metrics(noteFont()), captions(captionFont());
        least.clear();
        for (int i = 0; i < count(); ++i) {
            int width = std::max(metrics.horizontalAdvance(note(i)) / 3, captions.horizontalAdvance(caption(i)));
            for (int worst = 1000; width < menuWidth / 2; ++width) {
                splitNote(
                    note(i), [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; }, 3, &worst);
                if (worst <= 5) {
                    break;
                }
            }
            least.push_back(width + 6);
        }
        notesOf = notes;
    }
    int left = 0, used = 0;
    for (int i = 0; i < count(); ++i) {
        (i < index ? left : used) += least[static_cast<size_t>(i)];
    }
    const int spare = std::max(0, menuWidth - left - used);
    return index >= count() ? menuWidth : left + spare * index / count();
}

int TScoreMenu::noteWidth(int index) {
    return itemLeft(index + 1) - itemLeft(index) - 6;
}

QStringList TScoreMenu::noteLines(int index) {
    const QFontMetrics metrics(noteFont());
    const int width = noteWidth(index);
    return splitNote(
        note(index), [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; }, 3);
}

void TScoreMenu::setSelectedIndex(int index) {
    if (index >= 0 && index < count() && index != selected_) {
        selected_ = index;
        update();
    }
}

QRect TScoreMenu::itemRect(int index) const {
    const int left = itemLeft(index);
    const int right = itemLeft(index + 1);
    return {left, 0, right - left, menuHeight};
}

int TScoreMenu::itemAt(QPointF position) const {
    for (int i = 0; i < count(); ++i) {
        if (itemRect(i).contains(position.toPoint())) {
            return i;
        }
    }
    return -1;
}

void TScoreMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, menuHeight);
    fill.setColorAt(0, QColor(0x80, 0x00, 0x00));
    fill.setColorAt(1, Qt::black);
    p.fillRect(rect(), fill);
    const QFont captionFont = TScoreMenu::captionFont();
    const QFont noteFont = TScoreMenu::noteFont();
    for (int i = 0; i < count(); ++i) {
        const QRect r = itemRect(i);
        if (i == selected_) {
            QLinearGradient glow(0, 0, 0, menuHeight);
            glow.setColorAt(0, QColor(0xD0, 0x40, 0x30, 200));
            glow.setColorAt(1, QColor(0x40, 0x08, 0x08, 200));
            p.fillRect(r.adjusted(1, 1, -1, -1), glow);
        }
        if (i > 0) {
            p.setPen(QColor(0xFF, 0xFF, 0xFF, 40));
            p.drawLine(r.left(), 6, r.left(), menuHeight - 7);
        }
        // The selected item stays white on its glow; another under the mouse dims a little.
        const QColor text = i == hovered_ && i != selected_ ? QColor(0xC0, 0xC0, 0xC0) : Qt::white;
        p.setPen(text);
        p.setFont(captionFont);
        p.drawText(r.adjusted(4, 2, -4, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(caption(i)));
        p.setFont(noteFont);
        p.setPen(i == hovered_ || i == selected_ ? text : QColor(0xFF, 0xFF, 0xFF, 190));
        // The note in up to three centred lines of 10 pixels, inside the item.
        const int lineWidth = noteWidth(i);
        const QStringList lines = noteLines(i);
        const int top = lines.size() < 3 ? 19 : 16;
        for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
            p.drawText(QRect(r.left() + 3, top + 10 * line, lineWidth, 10), Qt::AlignHCenter | Qt::AlignVCenter,
                       lines[line]);
        }
    }
}

void TScoreMenu::mouseMoveEvent(QMouseEvent* event) {
    const int at = itemAt(event->position());
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
}

void TScoreMenu::leaveEvent(QEvent*) {
    hovered_ = -1;
    update();
}

void TScoreMenu::mouseReleaseEvent(QMouseEvent* event) {
    const int at = itemAt(event->position());
    if (at >= 0 && event->button() == Qt::LeftButton) {
        emit itemClick(at);
    }
}

bool TScoreMenu::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int at = itemAt(help->pos());
        if (at >= 0) {
            QToolTip::showText(help->globalPos(),
                               note(at) + QStringLiteral("  (") + keyOf(at).toString(QKeySequence::NativeText) +
                                   QStringLiteral(")"),
                               this, itemRect(at));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

// A plain window, as the chart window: a window manager keeps tool windows above their owner, and the
// main window must stay above the board.
TfrmScore::TfrmScore(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmScore");
    setWindowTitle(QStringLiteral("Score Board"));
    // The pages' 768 × 457, and a strip below them for the choice of a test to review.
    setFixedSize(768, pageBottom + 32);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    smnScore = new TScoreMenu(this);
    smnScore->move(0, 0);
    imgScore = new TImgView32(this);
    imgScore->setObjectName("imgScore");
    imgScore->setGeometry(0, 48, 770, 410);
    imgScore->addLayer();
    lblNotice = new QLabel(this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->setAlignment(Qt::AlignCenter);
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("QLabel { color: #E8E8E8; background: rgba(0, 0, 0, 190); font-size: 14px;"
                                            " padding: 6px; }"));
    connect(smnScore, &TScoreMenu::itemClick, this, &TfrmScore::smnScoreItemClick);
    createPageKeys();
    createReviewRow();
    createSkillViewRow();
    showNotice(false);
}

void TfrmScore::createPageKeys() {
    // Ctrl+1 … Ctrl+9 open the pages, Ctrl+PgDown and Ctrl+PgUp the next and the one before (the plain digits
    // answer the test, whose keys act in this window too).
    const int pages = TScoreMenu::count();
    auto key = [this](const QString& name, const QKeySequence& sequence, std::function<void()> go) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(sequence);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setAutoRepeat(false);
        addAction(a);
        connect(a, &QAction::triggered, this, std::move(go));
    };
    for (int i = 0; i < pages; ++i) {
        key(QStringLiteral("actScorePage%1").arg(i + 1), TScoreMenu::keyOf(i), [this, i] { smnScoreItemClick(i); });
    }
    key(QStringLiteral("actScorePageNext"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        [this, pages] { smnScoreItemClick((smnScore->selectedIndex() + 1) % pages); });
    key(QStringLiteral("actScorePagePrevious"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
        [this, pages] { smnScoreItemClick((smnScore->selectedIndex() + pages - 1) % pages); });
}

void TfrmScore::createSkillViewRow() {
    pnlSkillView = new QWidget(this);
    pnlSkillView->setObjectName("pnlSkillView");
    pnlSkillView->setGeometry(0, pageBottom, width(), 32);
    pnlSkillView->setStyleSheet(pnlReview->styleSheet() +
                                QStringLiteral("QPushButton:checked { background: #B8860B; border-color: #E0B040; }"));
    auto* row = new QHBoxLayout(pnlSkillView);
    row->setContentsMargins(8, 3, 8, 5);
    row->addStretch();
    btnDrillView = new QPushButton(tr("弱点練習の成績"), pnlSkillView);
    btnDrillView->setObjectName("btnDrillView");
    btnDrillView->setCheckable(true);
    btnDrillView->setToolTip(
        tr("弱点練習だけの成績と、練習した種類の問題の通常テストでの勝率 (練習の前と後) を見ます"));
    KeptKeys::keep(btnDrillView, {Qt::Key_Space});
    row->addWidget(btnDrillView);
    btnReplayView = new QPushButton(tr("リプレイの成績"), pnlSkillView);
    btnReplayView->setObjectName("btnReplayView");
    btnReplayView->setCheckable(true);
    btnReplayView->setToolTip(tr("リプレイで決済した所と、満期まで保有した場合の損益を比べます"));
    KeptKeys::keep(btnReplayView, {Qt::Key_Space});
    row->addWidget(btnReplayView);
    btnJournalView = new QPushButton(tr("メモ別の成績"), pnlSkillView);
    btnJournalView->setObjectName("btnJournalView");
    btnJournalView->setCheckable(true);
    btnJournalView->setToolTip(tr("答えのメモのタグ別、自信別、市場の時間帯別に勝率を見ます"));
    KeptKeys::keep(btnJournalView, {Qt::Key_Space});
    row->addWidget(btnJournalView);
    btnEquityView = new QPushButton(tr("リプレイの損益曲線"), pnlSkillView);
    btnEquityView->setObjectName("btnEquityView");
    btnEquityView->setCheckable(true);
    btnEquityView->setToolTip(tr("リプレイのポジションの損益を円と R で積み上げ、満期まで保有した場合と比べます"));
    KeptKeys::keep(btnEquityView, {Qt::Key_Space});
    row->addWidget(btnEquityView);
    for (auto [button, view] : {std::pair{btnDrillView, TView::drills}, std::pair{btnReplayView, TView::replays},
                                std::pair{btnJournalView, TView::journal}}) {
        connect(button, &QPushButton::toggled, this, [this, v = view](bool on) {
            view_ = on ? v : TView::skill;
            showScorePage(skillPage);
        });
    }
    connect(btnEquityView, &QPushButton::toggled, this, [this](bool on) {
        view_ = on ? TView::equityReplays : TView::skill;
        showScorePage(equityPage);
    });
    pnlSkillView->hide();
}

bool TfrmScore::hasFinished(const TQuorvaneResult* history) {
    // Asked on every page drawn: the newest finished test settles it, without listing them all.
    for (int i = history != nullptr ? history->tests.getCount() - 1 : -1; i >= 0; --i) {
        const TTestResult& t = history->tests.getTest(i);
        if (t.getIsFinished() && t.getIsConvertible()) {
            return true;
        }
    }
    return false;
}

void TfrmScore::showDrillScores() {
    view_ = TView::drills;
    showScorePage(skillPage);
}

void TfrmScore::showReplayScores() {
    view_ = TView::replays;
    showScorePage(skillPage);
}

void TfrmScore::createReviewRow() {
    pnlReview = new QWidget(this);
    pnlReview->setObjectName("pnlReviewChoice");
    pnlReview->setGeometry(0, pageBottom, width(), 32);
    pnlReview->setStyleSheet(QStringLiteral(
        "QComboBox { color: #E8ECF2; background: #1B222E; border: 1px solid #46536A; padding-left: 4px; }"
        "QComboBox QAbstractItemView { color: #E8ECF2; background: #1B222E; selection-background-color: #2F5F9E; }"
        "QPushButton { color: white; background: #2F5F9E; border: 1px solid #4C7CC0; border-radius: 3px;"
        " padding: 1px 10px; }"
        "QPushButton:hover { background: #3A70B8; }"));
    auto* row = new QHBoxLayout(pnlReview);
    row->setContentsMargins(8, 3, 8, 5);
    auto* label = new QLabel(tr("終えたテストを振り返る:"), pnlReview);
    label->setStyleSheet(QStringLiteral("QLabel { color: #93A9C4; }"));
    row->addStretch();
    row->addWidget(label);
    cbxReviewTest = new QComboBox(pnlReview);
    reviewChoices_ = new TReviewChoiceModel(cbxReviewTest);
    cbxReviewTest->setModel(reviewChoices_);
    // Sized by a line's length, not by measuring every test's line; the list's lines are of one height.
    // measured on the widest line a history can give, in the language shown (a Japanese letter is two of "x").
    cbxReviewTest->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxReviewTest->setMinimumContentsLength(
        TReviewChoiceModel::widestLine(cbxReviewTest->fontMetrics()) /
            std::max(1, cbxReviewTest->fontMetrics().horizontalAdvance(QLatin1Char('x'))) +
        1);
    if (auto* list = qobject_cast<QListView*>(cbxReviewTest->view())) {
        list->setUniformItemSizes(true);
    }
    cbxReviewTest->setObjectName("cbxReviewTest");
    cbxReviewTest->setToolTip(tr("振り返るテスト (新しい順)"));
    auto* button = new QPushButton(tr("振り返る"), pnlReview);
    button->setObjectName("btnReview");
    button->setToolTip(tr("このテストの 20 問の答えのページを、チャートのウィンドウでもう一度見ます"));
    row->addWidget(cbxReviewTest);
    row->addWidget(button);
    KeptKeys::keep(cbxReviewTest, KeptKeys::listKeys());
    KeptKeys::withhold(cbxReviewTest, {Qt::Key_Space});
    KeptKeys::keep(button, {Qt::Key_Space});
    connect(button, &QPushButton::clicked, this, [this] {
        if (cbxReviewTest->currentIndex() >= 0) {
            emit reviewRequested(cbxReviewTest->currentData().toInt());
        }
    });
    pnlReview->hide();
}

void TfrmScore::fillReviewChoice() {
    if (history_ == nullptr) {
        reviewChoices_->setRows({});
        return;
    }
    // Refilled only when a test has been finished since (the page is drawn after every answer); the
    // history's counts of tests priced and not count the same tests as the numbering.
    if (cbxReviewTest->count() == history_->testCount + history_->unconvertibleCount && reviewChoiceOf_ == history_) {
        return;
    }
    const std::vector<const TTestResult*> tests = TTestReview::numberedTests(*history_);
    reviewChoiceOf_ = history_;
    std::vector<TReviewChoiceModel::Row> rows;
    rows.reserve(tests.size());
    for (const TTestResult* t : tests) {
        const bool demo = origins_ != nullptr && origins_->of(*t) == THistoryOrigin::Demo;
        rows.push_back({t->startTime, t->pair, t->timeStep.getSerial(), demo});
    }
    reviewChoices_->setRows(std::move(rows));
    cbxReviewTest->setCurrentIndex(cbxReviewTest->count() > 0 ? 0 : -1);
}

void TfrmScore::setSources(TQuorvaneResult* history, const TBitmapManager* images, const TNumbering* digits,
                           const TTestOrigins* origins, const TQuorvaneResult* drills, const TQuorvaneResult* replays,
                           const TJournal* journal) {
    journal_ = journal;
    origins_ = origins;
    drills_ = drills;
    replays_ = replays;
    history_ = history;
    images_ = images;
    digits_ = digits;
}

void TfrmScore::showNotice(bool drills) {
    setFixedSize(768, pageBottom + 32); // a notice under the strips makes the window taller while it is shown
    if (drills) {
        lblNotice->hide();
    } else if (history_ == nullptr || history_->tests.empty()) {
        // Before the first test the pages would be empty pictures.
        lblNotice->setText(tr("まだ終えたテストがありません。\n"
                              "テストの 20 問に答えると、ここに成績が表示されます。"));
        lblNotice->setGeometry(0, 48, width(), pageBottom - 48);
        lblNotice->show();
    } else if (history_->unconvertibleCount > 0) {
        lblNotice->setText(tr("円以外で決済するペアのテスト %n 回分を集計から除いています: 決済日から遡って 7 日以内に"
                              "円換算レートがありません (実データのテストはデモ履歴のレートでは換算しません)。",
                              nullptr, history_->unconvertibleCount));
        // Under the pages and their strip, as tall as its lines need: it covers none of the figures.
        const int height = lblNotice->heightForWidth(width());
        setFixedSize(768, pageBottom + 32 + height);
        lblNotice->setGeometry(0, pageBottom + 32, width(), height);
        lblNotice->show();
    } else {
        lblNotice->hide();
    }
}

void TfrmScore::showScorePage(int page) {
    const bool anyDrill = hasFinished(drills_), anyReplay = hasFinished(replays_);
    const bool drills = page == skillPage && view_ == TView::drills && anyDrill;
    const bool replays = page == skillPage && view_ == TView::replays && anyReplay;
    const bool equityReplays = page == equityPage && view_ == TView::equityReplays && anyReplay;
    const bool anyTest = hasFinished(history_);
    const bool journal = page == skillPage && view_ == TView::journal && anyTest && journal_ != nullptr;
    showNotice(drills || replays || equityReplays);
    if (history_ == nullptr || page < 0 || page > equityPage || images_ == nullptr || digits_ == nullptr) {
        return;
    }
    // The views of the drills and the replays stay a button away, also before any plain test is finished.
    pnlSkillView->setVisible((page == skillPage && (anyDrill || anyReplay || (anyTest && journal_ != nullptr))) ||
                             (page == equityPage && anyReplay));
    {
        const QSignalBlocker quiet(btnDrillView), quietToo(btnReplayView), quietThree(btnEquityView),
            quietFour(btnJournalView);
        btnJournalView->setVisible(page == skillPage && anyTest && journal_ != nullptr);
        btnJournalView->setChecked(journal);
        btnJournalView->setText(journal ? tr("スキルに戻る") : tr("メモ別の成績"));
        btnDrillView->setVisible(page == skillPage && anyDrill);
        btnDrillView->setChecked(drills);
        btnDrillView->setText(drills ? tr("スキルに戻る") : tr("弱点練習の成績"));
        btnReplayView->setVisible(page == skillPage && anyReplay);
        btnReplayView->setChecked(replays);
        btnReplayView->setText(replays ? tr("スキルに戻る") : tr("リプレイの成績"));
        btnEquityView->setVisible(page == equityPage && anyReplay);
        btnEquityView->setChecked(equityReplays);
        btnEquityView->setText(equityReplays ? tr("テストの損益曲線") : tr("リプレイの損益曲線"));
    }
    if (history_->tests.empty() && !drills && !replays && !equityReplays) {
        pnlReview->hide();
        if (!pnlSkillView->isHidden()) { // the page whose buttons lead on
            smnScore->setSelectedIndex(page);
        }
        return;
    }
    smnScore->setSelectedIndex(page);
    if (page == 0) {
        fillReviewChoice();
    }
    pnlReview->setVisible(page == 0 && cbxReviewTest->count() > 0);
    TBitmapLayer* layer = imgScore->layer(0);
    if (equityReplays) {
        try {
            TEquityPage::drawReplays(layer->bitmap, TEquity::ofReplays(*replays_, replayFiles_));
        } catch (const std::exception& e) {
            TEquityPage::drawError(layer->bitmap,
                                   tr("リプレイの損益曲線を描けませんでした。\n") + QString::fromStdString(e.what()));
        }
    } else if (page == equityPage) {
        TEquityPage::drawTests(layer->bitmap, TEquity::ofTests(*history_));
    } else if (journal) {
        TSkillPage::drawJournal(layer->bitmap, TSkillPage::collectJournal(*history_, *journal_));
    } else if (replays) {
        TSkillPage::drawReplays(layer->bitmap, TSkillPage::collectReplays(*replays_, replayFiles_));
    } else if (drills) {
        TSkillPage::drawDrills(layer->bitmap, TSkillPage::collectDrills(*history_, *drills_, firstCloses_));
    } else if (page == skillPage) {
        const TTestOrigins none(std::string{});
        TSkillPage::draw(layer->bitmap,
                         TSkillAnalysis::overview(*history_, firstCloses_, origins_ != nullptr ? *origins_ : none));
    } else {
        TScorePages pages(*images_, *digits_);
        pages.barColor = barColor;
        if (const TTestResult* current = history_->getCurrentTest(); current != nullptr && origins_ != nullptr) {
            pages.currentTestOrigin = origins_->of(*current);
        }
        if ((page == 2 || page == 3) && origins_ != nullptr) { // the tables mark the tests taken on the demo
            pages.demoPairs = TScorePages::demoMarksOf(*history_, *origins_);
        }
        pages.draw(layer->bitmap, page, *history_);
    }
    // Unscaled at the top-left corner.
    layer->setLocation(QRectF(0, 0, layer->bitmap.width(), layer->bitmap.height()));
    layer->changed();
}

void TfrmScore::smnScoreItemClick(int index) {
    view_ = TView::skill; // a menu item opens its page's own view; the drills and replays are a button away
    showScorePage(index);
}
