#pragma once

#include "platform/data/port.h"
#include "platform/ui/forms/forms.h"

/// What opening screens needs of the modules above.
namespace kavrel {

class GridView;
class MenuItem;

class MainWindow {
public:
    /// A toolbar item that the user has renamed.
    struct UserCaption {
        int formCode = 0;
        QString caption;
    };

    virtual ~MainWindow() = default;

    /// Runs a menu command that has no form; false when there is none of that name.
    virtual bool ExecuteMenuNoForm(const QString& name) = 0;
    /// Adds the program's entries to the empty main menu.
    virtual void fillMenu(MenuItem& menu) = 0;
    /// Makes the toolbars anew, with an item "bar" + name for each entry, arranged as `layoutFile` says (when not
    /// empty).
    virtual void buildBars(MenuItem& menu, const QString& layoutFile) = 0;
    virtual void ShowBarItem(const QString& name, bool visible) = 0;
    /// Takes `key` from the bar item of that name, for a screen that uses the key itself, or gives it back to the item
    /// from which it was taken. The screen calls it when it opens and again when it closes.
    virtual void toggleShortcut(const QString& barItem, const QString& key) = 0;
    virtual std::vector<UserCaption> userCaptions() = 0;
    /// Fills the menu tree with the entries that the user may see, and it and the bars with the external tools.
    virtual void buildMenuTree(MenuItem& menu) = 0;
    /// Shows the new caption of an entry in the menu tree.
    virtual void entryRenamed(const MenuItem& entry) = 0;
    /// Reads the company's user forms into their entry of the menu again, and shows them in the tree and on the bars;
    /// the other entries stay as they are.
    virtual void refreshUserForms() = 0;
    /// The entries whose sub-entries are the products and the add-on modules.
    virtual const MenuItem* products() = 0;
    virtual const MenuItem* addOnModules() = 0;
    /// The height between the toolbars and the status bar.
    virtual int childAreaHeight() = 0;
};
inline Port<MainWindow> mainWindow{"Ana menü"};

class UserForms {
public:
    virtual ~UserForms() = default;
    virtual Owned<> CreateUserForm(int companyId, int number, const QString& caption) = 0;
};
inline Port<UserForms> userForms{"Kullanıcı formları"};

/// The windows that show more of a record.
class RecordWindows {
public:
    virtual ~RecordWindows() = default;
    virtual void ShowRecordInfo(GridView& view) = 0;
    virtual void ShowPictureZoom(DataSet& data, const QString& fieldName) = 0;
};
inline Port<RecordWindows> recordWindows{"Kayıt görüntüleme"};

} // namespace kavrel
