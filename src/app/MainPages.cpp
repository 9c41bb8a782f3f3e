/*
 * Builds the main window's controls in one pass and returns a struct of pointers that the window
 * later connects and fills. build adds a fixed tool bar first, then a stacked widget as the
 * central widget holding four pages in this order: START, the LONG / SHORT / STAY question page,
 * the NEXT answer page and the replay page. Each button forwards its click to the QAction of its
 * command, so a button and that command's other triggers run the same code and show the same tool
 * tip. Every widget ends up parented to the window or a page, so Qt owns them and the struct only
 * points at them.
 */
#include "app/MainPages.h"

#include "app/MainCommands.h"
#include "domain/Folders.h"
#include "platform/KeptKeys.h"
#include "scoring/Replay.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Joins the image folder and the file name as they are, so the folder string is expected to end in
// its separator. A missing file raises no error here.
QIcon picture(const char* name) {
    return QIcon(QString::fromStdString(getImageFolder()) + QString::fromLatin1(name));
}

} // namespace

// The struct is returned by value. The pointers it carries stay valid after the copy because the
// widgets belong to `window`, not to the struct.
TMainPages TMainPages::build(QMainWindow* window, const TMainCommands& commands) {
    TMainPages pages;
    pages.buildToolBar(window, commands);
    pages.buildPages(window, commands);
    return pages;
}

// The bar cannot be moved or floated, and right-clicking it offers no menu. Its height and icon
// size are pinned so the style sheet's 22 by 18 buttons line up inside it.
void TMainPages::buildToolBar(QMainWindow* window, const TMainCommands& commands) {
    auto* bar = new QToolBar(window);
    bar->setObjectName("tbrMain");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(28);
    bar->setIconSize(QSize(22, 22));
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setStyleSheet(
        QStringLiteral("QToolBar { border: none; spacing: 0px; padding: 1px 2px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #FFFFFF, stop:1 #E6EBF1); }"
                       "QToolButton { width: 22px; height: 18px; border: 1px solid transparent; border-radius: 3px; }"
                       "QToolButton:hover { border-color: #9DB3CC; background: #F4F8FC; }"
                       "QToolButton:checked { border-color: #7A95B5; background: #D5E2F0; }"
                       "QToolBar::separator { width: 8px; }"));
    window->addToolBar(Qt::TopToolBarArea, bar);
    // The icons are set on the shared actions themselves, so any other widget showing these
    // actions gets the same picture.
    commands[TCommand::exit]->setIcon(picture("icon_exit.png"));
    commands[TCommand::openScore]->setIcon(picture("icon_score.png"));
    commands[TCommand::openHelp]->setIcon(picture("icon_help.png"));
    commands[TCommand::openWebSite]->setIcon(picture("icon_web.png"));
    commands[TCommand::openExtractForm]->setIcon(picture("icon_precalc.png"));
    commands[TCommand::openImportForm]->setIcon(picture("icon_import.png"));
    // The groups on the bar, split by separators: exit; score; help and web site; the sound
    // toggle; then the pre-calculation and import forms.
    bar->addAction(commands[TCommand::exit]);
    bar->addSeparator();
    bar->addAction(commands[TCommand::openScore]);
    bar->addSeparator();
    bar->addAction(commands[TCommand::openHelp]);
    bar->addAction(commands[TCommand::openWebSite]);
    bar->addSeparator();
    // The sound toggle is a checkable button, not a command. It starts checked (on), and the
    // window handles its state itself.
    btnSoundEffect = new QToolButton(bar);
    btnSoundEffect->setObjectName("btnSoundEffect");
    btnSoundEffect->setCheckable(true);
    btnSoundEffect->setChecked(true);
    btnSoundEffect->setIcon(picture("icon_sound.png"));
    btnSoundEffect->setToolTip(QCoreApplication::translate("TfrmMain", "効果音の ON / OFF"));
    bar->addWidget(btnSoundEffect);
    bar->addSeparator();
    bar->addAction(commands[TCommand::openExtractForm]);
    bar->addAction(commands[TCommand::openImportForm]);
}

// The pages go into the stacked widget in a fixed order: index 0 is START, 1 the question, 2 the
// answer and 3 the replay. An index into tbpMain means that page.
void TMainPages::buildPages(QMainWindow* window, const TMainCommands& commands) {
    tbpMain = new QStackedWidget(window);
    tbpMain->setObjectName("tbpMain");
    window->setCentralWidget(tbpMain);
    // This sheet is set on the whole window, so its rules reach every combo box and the named
    // picture buttons on every page. Those buttons lose their frame and padding and draw only
    // their icon.
    window->setStyleSheet(
        QStringLiteral("QComboBox { background: #FFF8DC; }"
                       // The highlighted entry of an open list: dark on cream was unreadable.
                       "QComboBox QAbstractItemView { background: #FFF8DC; color: black; outline: none; }"
                       "QComboBox QAbstractItemView::item { color: black; }"
                       "QComboBox QAbstractItemView::item:selected { background: #2F5F9E; color: white; }"
                       "QPushButton#btnStart, QPushButton#btnDrill, QPushButton#btnReplay, QPushButton#btnLong,"
                       " QPushButton#btnShort, QPushButton#btnStay, QPushButton#btnNext { border: none; padding: 0; }"
                       "QPushButton:focus { outline: none; }"));
    // Makes a fixed-size button 30 pixels high whose icon fills it, takes its tool tip from the
    // action, and triggers the action on click. NoFocus keeps keyboard focus off the button, so a
    // key press is not delivered to it.
    auto pictureButton = [](QWidget* parent, const char* name, const char* file, int width, QAction* action) {
        auto* b = new QPushButton(parent);
        b->setObjectName(name);
        b->setFixedSize(width, 30);
        b->setIcon(picture(file));
        b->setIconSize(QSize(width, 30));
        b->setToolTip(action->toolTip());
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };

    auto* tabStart = new QWidget;
    tabStart->setObjectName("tabStart");
    auto* pairLabel = new QLabel(QStringLiteral("Pair"), tabStart);
    cbxPair = new QComboBox(tabStart);
    cbxPair->setObjectName("cbxPair");
    cbxPair->setToolTip(QCoreApplication::translate("TfrmMain", "対象ペアを選択します"));
    cbxPair->setMaxVisibleItems(17);
    // A list delegate rather than the style's menu-like one, which left the highlighted entry white on cream.
    cbxPair->setItemDelegate(new QStyledItemDelegate(cbxPair));
    auto* scaleLabel = new QLabel(QStringLiteral("Time Scale"), tabStart);
    cbxTimeScale = new QComboBox(tabStart);
    cbxTimeScale->setObjectName("cbxTimeScale");
    cbxTimeScale->setToolTip(QCoreApplication::translate("TfrmMain", "テストのタイムスケールを選択します"));
    cbxTimeScale->setMaxVisibleItems(20);
    cbxTimeScale->setItemDelegate(new QStyledItemDelegate(cbxTimeScale));
    auto* yearsLabel = new QLabel(QStringLiteral("Years"), tabStart);
    cbxFirstYear = new QComboBox(tabStart);
    cbxFirstYear->setObjectName("cbxFirstYear");
    cbxFirstYear->setToolTip(
        QCoreApplication::translate("TfrmMain", "出題する年の範囲を選択します (全期間: ペアの履歴のすべての年)"));
    cbxLastYear = new QComboBox(tabStart);
    cbxLastYear->setObjectName("cbxLastYear");
    cbxLastYear->setToolTip(cbxFirstYear->toolTip());
    // Both year lists share one tool tip, row count and list delegate. The first year is given 92
    // pixels below and the last only 62.
    for (QComboBox* combo : {cbxFirstYear, cbxLastYear}) {
        combo->setMaxVisibleItems(20);
        combo->setItemDelegate(new QStyledItemDelegate(combo));
    }
    // START stays 30 pixels high. The drill and replay buttons are cut to 22 pixels with their
    // icons scaled to match, so the three fit stacked in one column.
    btnStart = pictureButton(tabStart, "btnStart", "button_start.png", 100, commands[TCommand::testStart]);
    btnDrill = pictureButton(tabStart, "btnDrill", "button_drill.png", 100, commands[TCommand::drillStart]);
    btnReplay = pictureButton(tabStart, "btnReplay", "button_replay.png", 100, commands[TCommand::replayStart]);
    for (QPushButton* b : {btnDrill, btnReplay}) {
        b->setFixedHeight(22);
        b->setIconSize(QSize(100, 22));
    }
    auto* startRow = new QHBoxLayout(tabStart);
    startRow->setContentsMargins(8, 2, 8, 4);
    startRow->setSpacing(8);
    // The pair and time-scale lists each get their own column with a stretch on top, so the label
    // and list sit at the bottom of the row. Both lists are fixed at 120 pixels.
    for (auto [label, combo] : {std::pair{pairLabel, cbxPair}, std::pair{scaleLabel, cbxTimeScale}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        column->addStretch();
        column->addWidget(label);
        column->addWidget(combo);
        combo->setFixedWidth(120);
        startRow->addLayout(column);
    }
    // The years column puts the first and last year side by side under one label, joined by a
    // dash. Its top stretch gives it the same bottom alignment as the other columns.
    auto* yearsColumn = new QVBoxLayout;
    yearsColumn->setSpacing(1);
    yearsColumn->addStretch();
    yearsColumn->addWidget(yearsLabel);
    auto* yearsRow = new QHBoxLayout;
    yearsRow->setSpacing(2);
    yearsRow->addWidget(cbxFirstYear);
    yearsRow->addWidget(new QLabel(QStringLiteral("–"), tabStart));
    yearsRow->addWidget(cbxLastYear);
    cbxFirstYear->setFixedWidth(92);
    cbxLastYear->setFixedWidth(62);
    yearsColumn->addLayout(yearsRow);
    startRow->addLayout(yearsColumn);
    // START above the drill and the replay, as a plain test is what most starts are; one column keeps the
    // window as narrow as the chart window above it.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(3);
    for (QPushButton* b : {btnStart, btnDrill, btnReplay}) {
        buttons->addWidget(b);
    }
    startRow->addLayout(buttons);

    // The question page holds three 100-pixel picture buttons in one row (long, short, stay), with
    // side margins only.
    auto* tabQuestion = new QWidget;
    tabQuestion->setObjectName("tabQuestion");
    btnLong = pictureButton(tabQuestion, "btnLong", "button_long.png", 100, commands[TCommand::selectLong]);
    btnShort = pictureButton(tabQuestion, "btnShort", "button_short.png", 100, commands[TCommand::selectShort]);
    btnStay = pictureButton(tabQuestion, "btnStay", "button_stay.png", 100, commands[TCommand::selectStay]);
    auto* questionRow = new QHBoxLayout(tabQuestion);
    questionRow->setContentsMargins(10, 0, 10, 0);
    for (QPushButton* b : {btnLong, btnShort, btnStay}) {
        questionRow->addWidget(b);
    }

    auto* tabAnswer = new QWidget;
    tabAnswer->setObjectName("tabAnswer");
    // The answer page holds just the 330-pixel NEXT button, centred.
    btnNext = pictureButton(tabAnswer, "btnNext", "button_next.png", 330, commands[TCommand::nextSession]);
    auto* answerRow = new QHBoxLayout(tabAnswer);
    answerRow->addWidget(btnNext, 0, Qt::AlignCenter);

    // buildReplayPage is called while the list is built, after the other three pages exist, so the
    // replay page is always the last in the stack.
    for (QWidget* page : {tabStart, tabQuestion, tabAnswer, buildReplayPage(commands)}) {
        tbpMain->addWidget(page);
    }
}

// Unlike the other pages, the replay page uses text buttons styled by its own sheet, which takes
// precedence over the window's. Checked buttons change colour so their state shows, and close gets
// a gradient of its own through its object name.
QWidget* TMainPages::buildReplayPage(const TMainCommands& commands) {
    auto* tabReplay = new QWidget;
    tabReplay->setObjectName("tabReplay");
    tabReplay->setStyleSheet(
        QStringLiteral("QPushButton { color: white; border: 1px solid #2E4A70; border-radius: 4px; padding: 0 8px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5C86C4, stop:1 #2F5F9E); }"
                       "QPushButton:checked { background: #B8860B; border-color: #7A5A08; }"
                       "QPushButton#btnReplayClose { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #48C08A, stop:1 #167A4A); border-color: #135E3A; }"));
    // Like pictureButton, but the button shows the action's text instead of an icon, and it is
    // parented directly to the replay page.
    auto button = [tabReplay](const char* name, QAction* action, int width) {
        auto* b = new QPushButton(action->text(), tabReplay);
        b->setObjectName(name);
        b->setFixedSize(width, 30);
        b->setToolTip(action->toolTip());
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
        return b;
    };
    btnReplayStep = button("btnReplayStep", commands[TCommand::replayStep], 100);
    // This replaces the text taken from the action. The tool tip still comes from the action.
    btnReplayStep->setText(QCoreApplication::translate("TfrmMain", "▶ 次の足"));
    btnReplayPlay = button("btnReplayPlay", commands[TCommand::replayPlay], 80);
    // Play, stop and target are checkable, so each holds an on/off state that the sheet's checked
    // colour makes visible.
    btnReplayPlay->setCheckable(true);
    btnReplayClose = button("btnReplayClose", commands[TCommand::replayClose], 100);
    cbxReplaySpeed = new QComboBox(tabReplay);
    cbxReplaySpeed->setObjectName("cbxReplaySpeed");
    cbxReplaySpeed->setToolTip(QCoreApplication::translate("TfrmMain", "再生の速さ (1 秒に見せる足の本数)"));
    cbxReplaySpeed->setItemDelegate(new QStyledItemDelegate(cbxReplaySpeed));
    // Each entry keeps its speed (1, 2 or 5) as item data, and its label goes through a
    // plural-aware translation. Index 1 makes 2 the starting speed.
    for (int speed : {1, 2, 5}) {
        cbxReplaySpeed->addItem(QCoreApplication::translate("TfrmMain", "%n 本/秒", nullptr, speed), speed);
    }
    cbxReplaySpeed->setCurrentIndex(1);
    // With ClickFocus the list takes focus only when clicked, never through Tab.
    cbxReplaySpeed->setFocusPolicy(Qt::ClickFocus);
    // Clicked, it takes ↑ and ↓; Space and → stay the replay's.
    KeptKeys::keep(cbxReplaySpeed, {Qt::Key_Up, Qt::Key_Down});
    KeptKeys::withhold(cbxReplaySpeed, {Qt::Key_Space});
    btnReplayStop = button("btnReplayStop", commands[TCommand::replayStopLevel], 80);
    btnReplayStop->setCheckable(true);
    btnReplayTarget = button("btnReplayTarget", commands[TCommand::replayTargetLevel], 80);
    btnReplayTarget->setCheckable(true);
    cbxReplayOrders = new QComboBox(tabReplay);
    cbxReplayOrders->setObjectName("cbxReplayOrders");
    cbxReplayOrders->setToolTip(QCoreApplication::translate(
        "TfrmMain", "ポジションを建てたときに置く損切りと利食いの幅 (問題の足の平均的な値幅 ATR の何倍か)"));
    cbxReplayOrders->setItemDelegate(new QStyledItemDelegate(cbxReplayOrders));
    // There is one entry per element of orderDistanceChoices, in that order. A stop of 0 gives the
    // entry that opens a position without orders; any other element shows both distances. The item
    // data is the text orderDistancesText makes from the element.
    for (const TOrderDistances& d : orderDistanceChoices) {
        cbxReplayOrders->addItem(d.stop == 0 ? QCoreApplication::translate("TfrmMain", "注文なしで建てる")
                                             : QCoreApplication::translate("TfrmMain", "損切り %1 / 利食い %2 ATR")
                                                   .arg(QString::number(d.stop), QString::number(d.target)),
                                 QString::fromStdString(orderDistancesText(d)));
    }
    // The orders list gets the same focus policy and key handling as the speed list.
    cbxReplayOrders->setFocusPolicy(Qt::ClickFocus);
    KeptKeys::keep(cbxReplayOrders, {Qt::Key_Up, Qt::Key_Down});
    KeptKeys::withhold(cbxReplayOrders, {Qt::Key_Space});
    // The page has two rows. The first holds step, play, the speed list, a stretch, and close at
    // the right end. The second holds stop, target and the orders list, which takes the spare
    // width through its stretch factor of 1.
    auto* rows = new QVBoxLayout(tabReplay);
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(4);
    auto* row = new QHBoxLayout;
    row->addWidget(btnReplayStep);
    row->addWidget(btnReplayPlay);
    row->addWidget(cbxReplaySpeed);
    row->addStretch();
    row->addWidget(btnReplayClose);
    auto* orders = new QHBoxLayout;
    orders->addWidget(btnReplayStop);
    orders->addWidget(btnReplayTarget);
    orders->addWidget(cbxReplayOrders, 1);
    rows->addLayout(row);
    rows->addLayout(orders);
    return tabReplay;
}
