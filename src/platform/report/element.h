#pragma once

#include "platform/report/aggregate.h"
#include "platform/report/filled_text.h"
#include "platform/report/scope.h"

namespace kavrel::report {

/// How an element looks, once its styles and what it inherits are applied.
struct Look {
    QString font = "Liberation Sans";
    double size = 8.5;
    bool bold = false, italic = false, hideZero = false;
    QString format;
    Box box; ///< colours, borders, padding and alignment

    Look();
    /// What passes down to the elements inside.
    Look inherited() const;
    void apply(const Node& node);
};

/// A band, or something in it, with its expressions compiled.
class Element {
public:
    using Styles = std::map<QString, Node>;

    /// The aggregates of its expressions are added to `aggregates`.
    Element(const Node& node, Scope& scope, const Styles& styles, Aggregates& aggregates);

    bool visible() const;

    /// Adds its boxes, for the current rows, with its top left corner at `origin`. Answers its height.
    double layOut(const Look& outer, QPointF origin, double width, std::vector<Box>& boxes);

private:
    enum class Kind { Stack, Line, Text, Space, Picture, Barcode };

    void readWidth();
    const Look& lookWithin(const Look& outer);
    double layOutText(Box& box);
    double layOutStack(const QRectF& inner, std::vector<Box>& boxes);
    double layOutLine(const QRectF& inner, std::vector<Box>& boxes);
    template <class Work>
    auto atItsPlace(Work work) const;

    Node node;
    Scope& scope;
    const Styles& styles;
    Kind kind;
    NamedObject* named = nullptr;
    std::optional<script::Expression> condition, picture;
    FilledText text, style, link;
    std::vector<Element> children;

    double fixedWidth = 0, share = 0, leastHeight = 0, gap = 0;
    std::optional<QPointF> fixedPlace;

    // Looks seldom change from row to row.
    Look look, lookInside;
    std::optional<QString> lookStyles;
};

} // namespace kavrel::report
