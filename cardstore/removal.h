#pragma once
// The one shape of a question asked before something the clerk may still want goes (an
// employee's delete, a hire date that leaves cards before it, a pay check's delete), and the
// one way his answer reaches the save it decides. The card store builds the question, its
// words and what each answer does; a screen shows it as it stands and gives the answer to the
// record of each line before the record's save.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cardstore {

// What a Yes removes of one record asked of, by the ids the question named with its words:
// cards (TCID), plan rows (LineNumber) and overtime lines (id). What appeared after the
// question (a card punched while the box showed) is none of them and stays, named.
struct RemovalNamed {
    QStringList cards, plans, overtime;
};

// The clerk's answer to a removal question, given to the record it asked of before its save
// and good for that save alone. No (as constructed) keeps everything. A Yes takes what
// `named` names alone; without it (a Yes given by code) what the question would name at the
// save.
struct RemovalAnswer {
    bool yes = false;
    std::optional<RemovalNamed> named;

    static RemovalAnswer Yes(std::optional<RemovalNamed> named = std::nullopt) { return {true, std::move(named)}; }
};

// A removal question: `text` what holds, named ("Karyawan N99: ..."), then what Yes and No
// (and Cancel, where it has one) do, then the question itself where it closes with one. A
// question without Cancel stops the work on No ("Tidak: tidak ada yang dihapus"); one with
// Cancel goes on with No, keeping what it names, and stops on Cancel. No is the default
// where what goes was worked or paid (every question here). Empty `text`: nothing is asked.
struct RemovalQuestion {
    // One record the question asks of: its index among those asked of (0 for a single
    // record), its line in the words, and what its Yes removes (none: what the question would
    // name at the save).
    struct Line {
        size_t of = 0;
        QString words;
        std::optional<RemovalNamed> named;
    };

    QString text;
    QString yesDoes, noDoes, cancelDoes;
    QString closing;
    bool defaultYes = false;
    std::vector<Line> lines;

    bool Asked() const { return !text.isEmpty(); }
    bool HasCancel() const { return !cancelDoes.isEmpty(); }
    // The words as the box shows them: "<text>\n\nYa: ...\nTidak: ...[\nCancel: ...][\n\n<closing>]".
    QString Words() const;
    // The answer given to line `line`'s record: No, or a Yes taking what the line named.
    RemovalAnswer AnswerOf(const Line& line, bool yes) const;
    // The words of every line, in order.
    QStringList LineWords() const;
};

} // namespace cardstore
