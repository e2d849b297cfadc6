#pragma once

#include "documents/saving/document_draft.h"
#include "documents/saving/document_rules.h"

#include <functional>
#include <utility>

namespace kavrel {

/// The rules of the save of documents as they are, with what a test does at one of them once that rule has run: a
/// connection lost, a server killed halfway through a save.
///
///     const auto cut = documentRules.connectFor<RulesWithAStep>(*documentRules.operator->(),
///                                                               RulesWithAStep::Posting, [] { db().close(); });
class RulesWithAStep final : public DocumentRules {
public:
    enum Step {
        Totals,       ///< the lines are complete in memory, nothing of them is written
        Reservations, ///< the lines, the plan, the header and the links are written
        Posting,      ///< the posting begins
    };

    RulesWithAStep(DocumentRules& rules, Step step, std::function<void()> work)
        : rules(rules), step(step), work(std::move(work)) {}

    bool locksBooksBeforeRows(int kind) override { return rules.locksBooksBeforeRows(kind); }
    void completeHeader(int kind, DataSet& header) override { rules.completeHeader(kind, header); }
    void completeCurrency(int formCode, DataSet& header, DataSet& lines) override {
        rules.completeCurrency(formCode, header, lines);
    }
    bool isNumberTaken(const DataSet& header, const QString& table, int formCode) override {
        return rules.isNumberTaken(header, table, formCode);
    }
    QString drawNumber(DataSet& header, int kind, int formCode) override {
        return rules.drawNumber(header, kind, formCode);
    }
    void numberAsEDocument(DataSet& header, int kind) override { rules.numberAsEDocument(header, kind); }
    void numberInSeries(DataSet& header, int kind, const ProviderNumbering& series) override {
        rules.numberInSeries(header, kind, series);
    }
    void computeTotals(int kind, DataSet& header, DataSet& lines) override {
        rules.computeTotals(kind, header, lines);
        at(Totals);
    }
    std::vector<Record> buildPlan(int kind, DataSet& header, const std::vector<Record>& given) override {
        return rules.buildPlan(kind, header, given);
    }
    void namePlanRows(std::vector<Record>& plan, int id) override { rules.namePlanRows(plan, id); }
    void checkPlan(int kind, const DataSet& header, const std::vector<Record>& plan) override {
        rules.checkPlan(kind, header, plan);
    }
    ScreenGiven givenByScreen(int kind, const DataSet& header) override { return rules.givenByScreen(kind, header); }
    bool documentNoFromNumber(int formCode) override { return rules.documentNoFromNumber(formCode); }
    void fillLinkRow(DataSet& header, DataSet& row, const QString& table, int kind) override {
        rules.fillLinkRow(header, row, table, kind);
    }
    bool deliversSources(int kind, const QString& table) override { return rules.deliversSources(kind, table); }
    void updateSources(const QString& table, int kind, int id) override { rules.updateSources(table, kind, id); }
    void takeBackRows(const QString& table, int kind, int id) override { rules.takeBackRows(table, kind, id); }
    void settleRootSource(const DataSet& link, bool removed) override { rules.settleRootSource(link, removed); }
    void takeBackReservations(int kind, int id) override { rules.takeBackReservations(kind, id); }
    void takeBackShelfEntries(int kind, int id) override { rules.takeBackShelfEntries(kind, id); }
    void takeBackBeside(int kind, int id) override { rules.takeBackBeside(kind, id); }
    void writeReservations(const WrittenDocument& document) override {
        at(Reservations);
        rules.writeReservations(document);
    }
    void describeForPosting(TRootRecord& document, bool toAccountGiven, bool voucherGiven) override {
        rules.describeForPosting(document, toAccountGiven, voucherGiven);
        at(Posting);
    }
    void updateBudgets(const WrittenDocument& document) override { rules.updateBudgets(document); }
    QStringList leaveBudgets(int kind, TupQuery& header, DataSet& lines) override {
        return rules.leaveBudgets(kind, header, lines);
    }
    void updateBudgetsAfterWithdraw(int kind, const QStringList& budgets, TupQuery& header) override {
        rules.updateBudgetsAfterWithdraw(kind, budgets, header);
    }
    void writeBonusPoints(const WrittenDocument& document) override { rules.writeBonusPoints(document); }
    void reattachClosings(int kind, int id) override { rules.reattachClosings(kind, id); }
    void runTableProcedure(const QString& procedure, const DataSet& header) override {
        rules.runTableProcedure(procedure, header);
    }
    void closeBalances(const WrittenDocument& document) override { rules.closeBalances(document); }

private:
    DocumentRules& rules;
    const Step step;
    const std::function<void()> work;

    void at(Step reached) const {
        if (reached == step)
            work();
    }
};

} // namespace kavrel
