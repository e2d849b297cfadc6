#pragma once
// The bands of a template's page, in the shape in which they are printed.

#include "platform/report/element.h"

namespace kavrel::report {

struct Band {
    Band(const Node& node, Scope& scope, const Element::Styles& styles);

    Aggregates aggregates;
    Element content;
    FilledText outline;
    QString onBeforePrint, onAfterPrint, over;
    bool newPage;
};
using BandPointer = std::unique_ptr<Band>; ///< null where the template has no such band

struct Group {
    script::Expression key;
    BandPointer header, footer;
    bool keepTogether = false; ///< its rows begin on the next page rather than leave its footer alone on it
    bool repeatHeader = false; ///< its header heads again each page that the group goes on to
};

/// The rows of a dataset with their bands; or, without a dataset, just `row` printed once.
struct Section {
    Node node;
    std::optional<script::Expression> where;
    BandPointer header, row, footer, empty;
    std::vector<Group> groups; ///< the outermost first
    std::vector<Section> details;
    Aggregates fed; ///< all that count its rows
};

struct Sheet {
    Sheet(const Node& page, Scope& scope, const Element::Styles& styles);

    QSizeF size;
    QRectF body; ///< inside the margins
    Look look;
    BandPointer header, footer;
    std::vector<Section> sections;
};

} // namespace kavrel::report
