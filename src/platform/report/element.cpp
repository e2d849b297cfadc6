#include "platform/report/element.h"

#include "platform/report/barcode.h"

namespace kavrel::report {
namespace {

constexpr double DefaultPictureHeight = 15;

QColor colorOf(const Node& node, const QString& attribute) {
    const QColor color(node[attribute]);
    if (!color.isValid() && !node[attribute].isEmpty())
        node.fail(QString("%1=\"%2\" bir renk değil.").arg(attribute, node[attribute]));
    return color;
}

Qt::Edges edgesOf(const QString& letters) {
    Qt::Edges edges;
    for (const auto& [letter, edge] :
         {std::pair('l', Qt::LeftEdge), {'r', Qt::RightEdge}, {'t', Qt::TopEdge}, {'b', Qt::BottomEdge}})
        edges.setFlag(edge, letters.contains(letter));
    return edges;
}

} // namespace

Look::Look() {
    box.color = QColor(0x1a, 0x1f, 0x27);
    box.borderColor = box.color;
    box.borderWidth = 0.2;
    box.padding = {0, 0};
    box.alignment = Qt::AlignLeft;
}

Look Look::inherited() const {
    Look inner = *this;
    inner.box = Look().box;
    inner.box.color = box.color;
    inner.box.alignment = box.alignment;
    return inner;
}

void Look::apply(const Node& node) {
    for (const auto& [attribute, value] : node.attributes.asKeyValueRange()) {
        if (attribute == "font")
            font = value;
        else if (attribute == "size")
            size = node.number(attribute);
        else if (attribute == "bold")
            bold = node.flag(attribute);
        else if (attribute == "italic")
            italic = node.flag(attribute);
        else if (attribute == "hideZero")
            hideZero = node.flag(attribute);
        else if (attribute == "format")
            format = value;
        else if (attribute == "color")
            box.color = colorOf(node, attribute);
        else if (attribute == "fill")
            box.fill = colorOf(node, attribute);
        else if (attribute == "border")
            box.borders = edgesOf(value);
        else if (attribute == "borderColor")
            box.borderColor = colorOf(node, attribute);
        else if (attribute == "borderWidth")
            box.borderWidth = node.number(attribute);
        else if (attribute == "padding" && !value.trimmed().isEmpty())
            box.padding = {node.numbers(attribute).front(), node.numbers(attribute).back()};
        else if (attribute == "align")
            box.alignment = value == "right" ? Qt::AlignRight : value == "center" ? Qt::AlignHCenter : Qt::AlignLeft;
    }
}

/// Adds the element's place in the template to an error of its expressions.
template <class Work>
auto Element::atItsPlace(Work work) const {
    try {
        return work();
    } catch (const Error& error) {
        node.fail(error.message());
    }
}

Element::Element(const Node& source, Scope& scope, const Styles& styles, Aggregates& aggregates)
    : node{source.tag, source.attributes, source.text, {}, source.place}, scope(scope), styles(styles) {
    static const QHash<QString, Kind> kinds = {{"Stack", Kind::Stack},     {"Line", Kind::Line},
                                               {"Text", Kind::Text},       {"Space", Kind::Space},
                                               {"Picture", Kind::Picture}, {"Barcode", Kind::Barcode}};
    kind = kinds.value(node.tag, Kind::Stack);
    named = scope.report.FindObject(node["name"]);
    leastHeight = node.number("height", kind == Kind::Picture || kind == Kind::Barcode ? DefaultPictureHeight : 0);
    gap = node.number("gap");
    if (node.has("x") || node.has("y"))
        fixedPlace = QPointF(node.number("x"), node.number("y"));
    readWidth();

    const auto takeAggregate = [&](const QString& function, std::vector<script::Expression> arguments) {
        const auto aggregate = Aggregate::of(function, std::move(arguments));
        if (!aggregate)
            return std::function<Value()>();
        aggregates.push_back(aggregate);
        return std::function<Value()>([aggregate] { return aggregate->value(); });
    };
    atItsPlace([&] {
        if (node.has("visible"))
            condition.emplace(node["visible"], scope.program, takeAggregate);
        if (kind == Kind::Picture)
            picture.emplace(node.text, scope.program);
        else
            text = FilledText(node.text, scope.program, takeAggregate);
        style = FilledText(node["style"], scope.program, takeAggregate);
        link = FilledText(node["link"], scope.program, {});
    });

    children.reserve(source.children.size());
    for (const Node& child : source.children) {
        if (!kinds.contains(child.tag))
            child.fail(QString("<%1> bir bandın içinde olamaz.").arg(child.tag));
        children.emplace_back(child, scope, styles, aggregates);
    }
}

/// "30", "*", "2*", or several of these joined by "+".
void Element::readWidth() {
    for (QString part : node.attributes.value("width", "*").split('+')) {
        const bool isShare = part.endsWith('*');
        const Node measure{.attributes = {{"width", part.remove('*')}}, .place = node.place};
        (isShare ? share : fixedWidth) += measure.number("width", isShare);
    }
}

bool Element::visible() const {
    return (!named || named->visible) &&
           (!condition || atItsPlace([&] { return condition->evaluate(scope).toBool(); }));
}

const Look& Element::lookWithin(const Look& outer) {
    const QString names = atItsPlace([&] { return style.filled(scope); });
    if (lookStyles == names)
        return look;

    look = outer;
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
        if (!styles.contains(name))
            node.fail(QString("'%1' adında bir stil yok.").arg(name));
        look.apply(styles.at(name));
    }
    look.apply(node);
    if (kind == Kind::Text)
        look.box.typeface = &Typeface::of(look.font, look.size, look.bold, look.italic);
    lookInside = look.inherited();
    lookStyles = names;
    for (Element& child : children)
        child.lookStyles.reset();
    return look;
}

double Element::layOut(const Look& outer, QPointF origin, double width, std::vector<Box>& boxes) {
    const size_t own = boxes.size();
    Box& box = boxes.emplace_back(lookWithin(outer).box);
    box.rect = {origin, QSizeF(width, 0)};
    const QSizeF padding = box.padding;
    const QRectF inner = box.rect.adjusted(padding.width(), padding.height(), -padding.width(), padding.height());

    double height = 0;
    switch (kind) {
    case Kind::Stack:
        height = layOutStack(inner, boxes);
        break;
    case Kind::Line:
        height = layOutLine(inner, boxes);
        break;
    case Kind::Text:
        height = atItsPlace([&] { return layOutText(box); });
        break;
    case Kind::Picture:
        box.picture = atItsPlace([&] { return QImage::fromData(picture->evaluate(scope).toBytes()); });
        break;
    case Kind::Barcode:
        box.picture = atItsPlace([&] { return barcodeImage(node["type"], text.filled(scope)); });
        box.sharp = true;
        break;
    case Kind::Space:
        break;
    }
    height = std::max(height + 2 * padding.height(), leastHeight);
    boxes[own].rect.setHeight(height);
    return height;
}

double Element::layOutText(Box& box) {
    if (named && named->value.toString() != text.source())
        text = FilledText(named->value.toString(), scope.program, {});
    const QString filled = text.filled(scope, look.format, look.hideZero, &box.value);
    const double width = box.rect.width() - 2 * box.padding.width();
    if (box.value.isNull()) {
        box.lines = box.typeface->wrapped(filled, width);
    } else {
        // A figure broken over two lines would be misread, so it shrinks instead.
        box.lines = {filled};
        for (double size = look.size - 0.5; size > 3 && box.typeface->widthOf(filled) > width; size -= 0.5)
            box.typeface = &Typeface::of(look.font, size, look.bold, look.italic);
    }
    box.link = link.asScript(scope);
    return static_cast<double>(box.lines.size()) * look.box.typeface->lineHeight;
}

double Element::layOutStack(const QRectF& inner, std::vector<Box>& boxes) {
    double top = 0, bottom = 0;
    for (Element& child : children) {
        if (!child.visible())
            continue;
        const QPointF place = child.fixedPlace.value_or(QPointF(0, top));
        const double width = child.share > 0 ? inner.width() - place.x() : child.fixedWidth;
        const double end = place.y() + child.layOut(lookInside, inner.topLeft() + place, width, boxes);
        bottom = std::max(bottom, end);
        if (!child.fixedPlace)
            top = end + gap;
    }
    return bottom;
}

double Element::layOutLine(const QRectF& inner, std::vector<Box>& boxes) {
    std::vector<Element*> shown;
    double spare = inner.width() + gap, shares = 0;
    for (Element& child : children) {
        if (!child.visible())
            continue;
        shown.push_back(&child);
        spare -= child.fixedWidth + gap;
        shares += child.share;
    }

    std::vector<size_t> cells;
    double left = inner.left(), height = 0;
    for (Element* child : shown) {
        const double width = child->fixedWidth + (child->share > 0 ? std::max(spare, 0.0) * child->share / shares : 0);
        if (child->kind != Kind::Picture && child->kind != Kind::Barcode)
            cells.push_back(boxes.size());
        height = std::max(height, child->layOut(lookInside, {left, inner.top()}, width, boxes));
        left += width + gap;
    }
    for (const size_t cell : cells)
        boxes[cell].rect.setHeight(height);
    return height;
}

} // namespace kavrel::report
