#pragma once
// The user's journal: a note on any answer (a line of text, tags from a list the user grows, a confidence of 1
// to 3), and the lines the user drew on its chart. Each lives in a file of its own beside score.txt, one line
// a test, keyed by the kind of test as well, so that drills and replays keep theirs apart.
#include "domain/DrawnLine.h"
#include "domain/Folders.h"
#include "scoring/TestSideFile.h"

#include <string>
#include <vector>

struct TJournalNote {
    std::string text;
    std::vector<std::string> tags;
    // 1 to 3; 0: none given.
    int confidence = 0;

    bool empty() const { return text.empty() && tags.empty() && confidence == 0; }
    bool operator==(const TJournalNote&) const = default;
    // A tag as typed, made one: spaces at its ends, and the separators ";" and "," and line breaks, taken out.
    static std::string tagOf(const std::string& typed);
    // The text on one line: line breaks become spaces, ends trimmed.
    static std::string textOf(const std::string& typed);
};

class TJournal : public TTestSideFile {
public:
    explicit TJournal(std::string fileName = getJournalFileName());

    // Session `number`'s (from 1) note; an empty one when none is kept.
    TJournalNote of(TTestKind kind, const TTestResult& test, int number) const;
    // Keeps session `number`'s note (an empty note removes it) and writes the file at once.
    void record(TTestKind kind, const TTestResult& test, int number, const TJournalNote& note);
    // Every tag of every note, sorted: the list a note's tags are chosen from.
    std::vector<std::string> tags() const;
};

class TChartDrawings : public TTestSideFile {
public:
    explicit TChartDrawings(std::string fileName = getChartDrawingsFileName());

    // The lines drawn on session `number`'s chart, in the order drawn.
    std::vector<TDrawnLine> of(TTestKind kind, const TTestResult& test, int number) const;
    // Keeps them (none removes the entry) and writes the file at once.
    void record(TTestKind kind, const TTestResult& test, int number, const std::vector<TDrawnLine>& lines);
};
