#include "platform/data/component.h"

#include <functional>

namespace kavrel {
namespace {

class Listener {
public:
    virtual ~Listener() = default;
    int heard = 0;
};

/// A component whose second base lies at another address than the component, as in an observer.
class Part : public Component, public Listener {};

class Piece : public Component {};

/// Asks its owner for its parts when it goes, as a control asks its form.
class Witness : public Component {
public:
    ~Witness() override {
        if (Owner() && seen)
            *seen = Owner()->all<Part>();
    }
    std::vector<Part*>* seen = nullptr;
};

std::vector<Component*> asComponents(const std::vector<Part*>& parts) { return {parts.begin(), parts.end()}; }

// Names of one length or of another, in each encoding that code passes them in.
TEST(Names, AreTheSameWithoutRegardToCase) {
    const QString stock = "STOCKID", mixed = "StockId", dotted = QString::fromUtf8(u8"İŞ"), longer = "STOCKIDS";
    const struct {
        QAnyStringView left, right;
        bool same;
    } cases[] = {
        {stock, mixed, true},
        {stock, "stockid", true},
        {QLatin1StringView("StockID"), stock, true},
        {QUtf8StringView(u8"stockid"), mixed, true},
        {QUtf8StringView(u8"İş"), dotted, true},
        {QUtf8StringView(u8"İŞ"), QLatin1StringView("IS"), false},
        {stock, longer, false},
        {longer, QLatin1StringView("STOCKID"), false},
        {QUtf8StringView(u8"STOCKIDS"), stock, false},
        {QString(), "", true},
        {"XTOCKID", stock, false},
        {u"STOCKIT", stock, false},
        {"sTOCKId", stock, true},
        {"@BC", "`BC", false},
        {u"ABC@", QLatin1StringView("ABC`"), false},
        {QUtf8StringView(u8"İSTOCK"), "iSTOCK", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(sameName(each.left, each.right), each.same) << each.left.toString() << " " << each.right.toString();
}

// Many names of one length, ending alike or not, in every case; the first that matches is the one found.
TEST(Components, AreFoundByTheirNameWithoutRegardToCase) {
    Component form;
    Piece& lines = form.add<Piece>("qryLines");
    Piece& linez = form.add<Piece>("qryLinez");
    Piece& first = form.add<Piece>("edtKod1");
    form.add<Piece>("EDTKOD1");
    Piece& dotted = form.add<Piece>(QString::fromUtf8(u8"edtKodİ"));
    Piece& symbol = form.add<Piece>("edt@");
    const struct {
        QAnyStringView name;
        Component* found;
    } cases[] = {
        {"qryLines", &lines},  {"QRYLINES", &lines}, {u"qrylineZ", &linez},
        {"edtkod1", &first},   {"EDTKOD1", &first},  {QUtf8StringView(u8"EDTKODİ"), &dotted},
        {"edt@", &symbol},     {"edt`", nullptr},    {"qryLine", nullptr},
        {"qryLinex", nullptr}, {"", nullptr},
    };
    for (const auto& each : cases)
        EXPECT_EQ(form.FindComponent(each.name), each.found) << each.name.toString();
}

// Whatever their last characters, ASCII or not, names are found as a search through all of them by `sameName` finds
// them: the Kelvin sign and the long s are the same as k and s without regard to case.
TEST(Components, AreFoundAsEveryNameComparedWouldFindThem) {
    QString lasts;
    for (char16_t character = 0x20; character < 0x7f; ++character)
        lasts += QChar(character);
    lasts += QString::fromUtf8(u8"ıİşŞçÇßſ\u212A");
    Component form;
    for (const QChar last : lasts)
        form.add<Piece>(QString("edt") + last);
    for (const QChar last : lasts) {
        for (const QString& wanted :
             {QString("EDT") + last, QString("edt") + last.toUpper(), QString("eDt") + last.toLower()}) {
            Component* expected = nullptr;
            for (Component* each : form.Components()) {
                if (!expected && sameName(each->Name, wanted))
                    expected = each;
            }
            EXPECT_EQ(form.FindComponent(wanted), expected) << wanted;
        }
    }
}

TEST(Components, KeepTheirClassesAnswersRightAsTheListChanges) {
    Component form;
    Component other;
    auto& first = form.add<Part>("first");
    form.add<Piece>("piece");
    auto& second = form.add<Part>("second");
    ASSERT_EQ(asComponents(form.all<Part>()), (std::vector<Component*>{&first, &second}));
    // Each Listener is the same object as its Part, at its own address.
    ASSERT_EQ(form.all<Listener>(), (std::vector<Listener*>{&first, &second}));
    ASSERT_NE(static_cast<void*>(static_cast<Listener*>(&first)), static_cast<void*>(&first));

    struct Case {
        const char* change;
        std::function<void()> make;
        std::function<std::vector<Component*>()> parts; // what a fresh look at the list finds
    };
    Part* third = nullptr;
    const std::vector<Case> cases = {
        {"added", [&] { third = &form.add<Part>("third"); },
         [&] {
             return std::vector<Component*>{&first, &second, third};
         }},
        {"renamed",
         [&] {
             third->Name = "renamed";
             EXPECT_EQ(form.find<Part>("renamed"), third);
             EXPECT_EQ(form.find<Part>("third"), nullptr);
         },
         [&] {
             return std::vector<Component*>{&first, &second, third};
         }},
        {"re-parented", [&] { other.adopt(form.release(first), "first"); },
         [&] {
             return std::vector<Component*>{&second, third};
         }},
        {"destroyed", [&] { form.destroy(*third); }, [&] { return std::vector<Component*>{&second}; }},
        {"released", [&] { auto kept = form.release(second); }, [&] { return std::vector<Component*>{}; }},
    };
    for (const Case& test : cases) {
        const quint64 before = form.componentsStamp();
        test.make();
        EXPECT_EQ(asComponents(form.all<Part>()), test.parts()) << test.change;
        std::vector<Listener*> listeners;
        for (Component* part : test.parts())
            listeners.push_back(static_cast<Part*>(part));
        EXPECT_EQ(form.all<Listener>(), listeners) << test.change;
        if (std::string(test.change) != "renamed")
            EXPECT_NE(form.componentsStamp(), before) << test.change;
    }
    EXPECT_EQ(form.find<Part>("renamed"), nullptr);
    EXPECT_EQ(form.find<Part>("third"), nullptr);
    EXPECT_EQ(asComponents(other.all<Part>()), std::vector<Component*>{&first});
    EXPECT_EQ(first.Owner(), &other);
    EXPECT_NE(form.componentsStamp(), other.componentsStamp());
}

TEST(Components, OfAClassCanBeGoneThroughWhileTheListChanges) {
    Component form;
    form.add<Part>("first");
    form.add<Part>("second");
    std::vector<QString> visited;
    for (Part* part : form.all<Part>()) {
        form.add<Part>(part->Name + " again"); // as a grid adds its view to the form when it is first used
        form.all<Listener>();                  // and something else asks the form about another class
        visited.push_back(part->Name);
    }
    EXPECT_EQ(visited, (std::vector<QString>{"first", "second"}));
    EXPECT_EQ(form.all<Part>().size(), 4u);
}

TEST(Components, ThatGoWithTheirOwnerAreNoLongerAmongItsParts) {
    std::vector<Part*> seenByTheLast;
    std::vector<Part*> seenByTheFirst;
    {
        Component form;
        form.add<Witness>("first").seen = &seenByTheFirst;
        form.add<Part>("early");
        form.add<Part>("late");
        ASSERT_EQ(form.all<Part>().size(), 2u);
        form.add<Witness>("last").seen = &seenByTheLast;
    } // the newest go first
    EXPECT_EQ(seenByTheLast.size(), 2u);
    EXPECT_TRUE(seenByTheFirst.empty());
}

} // namespace
} // namespace kavrel
