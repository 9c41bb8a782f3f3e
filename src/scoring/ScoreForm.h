#pragma once
// The score board: a menu bar of nine pages over the picture of the page chosen.
#include "platform/ImageView.h"
#include "scoring/Journal.h"
#include "scoring/ScorePages.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestOrigins.h"

#include <QFont>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>

class QComboBox;
class TReviewChoiceModel;
class QLabel;
class QPushButton;
#include <memory>

// The menu bar along the top: nine items, each a caption over its note; one is selected.
class TScoreMenu : public QWidget {
    Q_OBJECT
public:
    explicit TScoreMenu(QWidget* parent = nullptr);
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    static int count();
    static const char* caption(int index);
    static QString note(int index);
    // The key that opens page `index`: Ctrl+1 for the first.
    static QKeySequence keyOf(int index);
    // The note of item `index` as drawn: the lines it is broken into, and the width they fit.
    static QStringList noteLines(int index);
    static int noteWidth(int index);
    static QFont noteFont();
    static QFont captionFont();
    // Where item `index` begins (the menu's width for `count()`).
    static int itemLeft(int index);

signals:
    void itemClick(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int itemAt(QPointF position) const;
    QRect itemRect(int index) const;
    int selected_ = 0;
    int hovered_ = -1;
};

class TfrmScore : public QWidget {
    Q_OBJECT
public:
    explicit TfrmScore(QWidget* parent = nullptr);

    TColor32 barColor = TScorePages::defaultBarColor;

    // What the board shows: a score history, drawn with the program's pictures and digit strip. Nothing is
    // drawn while one is unset (before the program's objects exist, after they are released).
    void setSources(TQuorvaneResult* history, const TBitmapManager* images, const TNumbering* digits,
                    const TTestOrigins* origins = nullptr, const TQuorvaneResult* drills = nullptr,
                    const TQuorvaneResult* replays = nullptr, const TJournal* journal = nullptr);
    // The Skill page, after the seven pages of figures: the eighth item of the menu.
    static constexpr int skillPage = TScorePages::pageCount;
    // The equity curves, last: the tests', or the replays' a button away.
    static constexpr int equityPage = skillPage + 1;
    // Draws page 0 to 8 of the score history; nothing while the history holds no test (the replays' views
    // excepted).
    void showScorePage(int page);
    // The Skill page's view of the drills (its own headline and each kind drilled), shown until the user
    // switches back.
    void showDrillScores();
    bool showsDrills() const { return view_ == TView::drills; }
    // The Skill page's view of the replays: their exits against holding to the horizon.
    void showReplayScores();
    bool showsReplays() const { return view_ == TView::replays; }
    // The page as drawn last (empty before the first).
    const TBitmap32& pageBitmap() const { return imgScore->layer(0)->bitmap; }

signals:
    // The user asked to review the finished test of this number (as the board numbers them).
    void reviewRequested(int number);

private:
    void smnScoreItemClick(int index);
    void showNotice(bool drills);
    void createReviewRow();
    void createSkillViewRow();
    void createPageKeys();
    // Finished tests of the drills' or replays' history.
    static bool hasFinished(const TQuorvaneResult* history);
    // The finished tests, newest first, in the Test Result page's choice.
    void fillReviewChoice();

    // The controls (tests find them by these object names).
    TScoreMenu* smnScore;
    TImgView32* imgScore;
    // Says why the board shows no figures (no test yet) or leaves tests out of them.
    QLabel* lblNotice;
    QWidget* pnlReview;
    QComboBox* cbxReviewTest;
    // Below the Skill page, while there are drills: the switch between its views.
    QWidget* pnlSkillView;
    QPushButton* btnDrillView;
    QPushButton* btnReplayView;
    // The plain tests' answers by the tags and confidence of their notes and by market session.
    QPushButton* btnJournalView;
    // On the equity page, while there are replays: the switch between the tests' curves and the replays'.
    QPushButton* btnEquityView;
    enum class TView { skill, drills, replays, journal, equityReplays };
    TView view_ = TView::skill;
    const TQuorvaneResult* drills_ = nullptr;
    const TQuorvaneResult* replays_ = nullptr;
    const TJournal* journal_ = nullptr;
    // The bar files the replays' figures read, kept open between drawings.
    TBarFileCache replayFiles_;
    const TQuorvaneResult* reviewChoiceOf_ = nullptr;
    TReviewChoiceModel* reviewChoices_ = nullptr;

    TQuorvaneResult* history_ = nullptr;
    const TBitmapManager* images_ = nullptr;
    const TNumbering* digits_ = nullptr;
    // Which history each test was taken on; none known while unset.
    const TTestOrigins* origins_ = nullptr;
    // The first shown closes read for the Skill page, kept between its drawings.
    TFirstCloses firstCloses_;
};

// The one score board of the program.
extern TfrmScore* frmScore;
