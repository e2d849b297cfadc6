#pragma once

#include "platform/ui/grid/grid_view.h"

namespace kavrel {

class TupQuery;

/// The constant of a rule as the field's type holds it. A date may be the word for today ("BUGÜN", "BUGUN"), with a
/// number of days added or taken away: "BUGÜN - 7". Raises, with a message for the user, when it does not fit.
Value ruleConstant(const Field& field, const QString& text);

/// The conditional colours of a form's grids: the rows of GLBSCRCONDITION for its code. They are read at the first
/// need, and again after the form's `tmpGlbScrCondition1` was closed.
class ColourRules : public Component {
public:
    /// Those of a form, which gets them at the first call.
    static ColourRules& of(Form& form);

    /// The form whose rules apply; the owner's own unless set.
    int formCode = 0;
    /// For the e-invoice desks: a rule on a field that the list lacks is passed over, instead of ending the search.
    bool skipsMissingFields = false;
    bool boldSelection = false;

    /// Makes the rules colour a view.
    void paint(GridView& view);
    /// What `paint` attaches, for a painter of the screen's own.
    void GetRenkTanimlamaKosulu(GridCell& cell);
    /// The fields that the rules of a view read; a list has to select them.
    QStringList fieldsOf(const QString& viewName);

private:
    struct Rule {
        QString view;
        QString field;
        int comparison = 0;
        QString value;
        QString otherField;
        QColor font;
        QColor background;
        bool coloursCell = false;
    };

    void adopted() override;
    const std::vector<Rule>& rules();
    /// Nothing when the list lacks a field that the rule needs.
    static std::optional<bool> matches(const Rule& rule, const GridCell& cell);
    static void applyColours(const Rule& rule, GridCell& cell);
    const Rule* firstMatch(const GridCell& cell, bool coloursCell, const QString& onField = {});

    TupQuery* source_ = nullptr;
    std::vector<Rule> rules_;
    QColor selection_;
    bool rowColourWins_ = false;
};

} // namespace kavrel
