#pragma once

#include <QDate>

#include <vector>

/// The arithmetic of an instalment sale's notes: when they fall due, what each is for, and how a collection spreads
/// over those still open.
namespace kavrel {

/// How the notes of a plan follow one another.
struct NoteRhythm {
    QDate start;   ///< the plan's start date; the series is counted from one month before it
    int count = 0; ///< of notes
    bool weekly = false;
    int weekday = 1;  ///< of a weekly plan, 1 Sunday ... 7 Saturday
    int monthDay = 0; ///< of a monthly plan: 0 keeps the day of the start, else that day of each month
};

/// The due dates. A weekly plan starts in the week a month before the start date; a monthly one moves a calendar
/// month at a time, and keeps a day that a short month cut.
std::vector<QDate> noteDueDates(const NoteRhythm& rhythm);

/// `total` in `count` equal notes to the kuruş; the last note (or the first) takes what the rounding left.
std::vector<double> noteAmounts(double total, int count, bool remainderOnFirst);

/// A customer's note that a collection may pay.
struct OpenNote {
    double total = 0;
    double paid = 0;          ///< before this collection
    double dueDifference = 0; ///< charged because it is overdue
    double newPayment = 0;    ///< of this collection

    double remaining() const { return total + dueDifference - paid - newPayment; }
};

/// What an overdue note is charged: its open amount at `monthlyRate` percent a month of 30 days, from the day it fell
/// due until `today`. A note not yet due is charged nothing.
double noteDueDifference(double open, QDate due, QDate today, double monthlyRate);

/// Spreads `amount` over the notes in their order, each up to what it still owes; returns what none of them took.
double spreadCollection(std::vector<OpenNote>& notes, double amount);

} // namespace kavrel
