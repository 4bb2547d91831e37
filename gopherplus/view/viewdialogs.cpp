#include "gopherplus/view/viewdialogs.h"

#include "gopherplus/model/languagetable.h"
#include "gopherplus/model/viewchoice.h"
#include "gopherplus/model/viewregistry.h"
#include "gopherplus/view/extviewsdialog.h"
#include "gopherplus/view/languagesdialog.h"
#include "gopherplus/view/rankviewsdialog.h"
#include "gopherplus/view/selectviewdialog.h"

void attachViewDialogs(Services &services, CViewRegistry &views, CLanguageTable &languages, CViewChooser &chooser,
                       std::function<QWidget *()> parent, ItemIcons *icons)
{
    views.setDialogs(
        [&services, &views, parent, icons](ViewRecords &records, const QByteArray &name, char type) {
            return CExtViewsDialog::run(services, &records, name, type, [&views] { views.rankFromEditing(); },
                                        parent(), icons);
        },
        [&services, parent](ViewRecords &records) { return CRankViewsDialog::run(services, &records, parent()); });
    languages.setDialog([&services, parent](LanguageNames &names) {
        return CLanguagesDialog::run(services, names, parent());
    });
    chooser.setDialog([&services, &views, parent](const EvalViews &evals, char typeLetter, int preselect) {
        return CSelectViewDialog::run(
            services, evals, typeLetter, preselect,
            [&views](const QByteArray &type, char letter) { return views.ensureView(type, letter); }, parent());
    });
}
