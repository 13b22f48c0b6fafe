// The window "Nominativo": the entity of a call from the country file, its zones and local
// time, and the way to it from the main window's home; its point can become the DX.
#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>

#include "cty/resolve.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace velmora {

class NominativoFrm : public QWidget {
    Q_OBJECT
public:
    /// What the window takes for now, in UTC: the system's clock unless a test hands in its own.
    using Clock = std::function<QDateTime()>;
    /// The home locator as the main window holds it now, read at each look-up.
    using Home = std::function<QString()>;

    /// owner: the main window, which owns it and which it stays above (a top-level window of
    /// its own). Not modal. Reads the country file the settings name, else the installed one
    /// (cty::InstalledCountryFile, beside the program on Windows).
    explicit NominativoFrm(QWidget* owner = nullptr, Home home = {}, Clock clock = {});
    ~NominativoFrm() override;

    /// The way to the call shown from the home as it is now: after a new computation, whose
    /// home may be another.
    void refresh();

signals:
    /// "Usa come DX": the 6-character locator of the point the way leads to.
    void dxLocatorChosen(const QString& locator);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum Value { kEntity, kPrefix, kContinent, kCqZone, kItuZone, kLocalTime, kPoint, kHome, kShort, kLong, kValues };

    void createControls();
    void createValues(QGridLayout* grid, int firstRow);
    void createFileRows(QGridLayout* grid, int firstRow);
    QString readCountryFile(const std::filesystem::path& path);
    void loadCountryFile();
    void countryFileChanged();
    void lookUp();
    void showResolution();
    void showWay(const cty::Resolution& r);
    void showLocalTime();
    void clearValues();
    void waitForTheNextMinute();

    void Cerca_Click();
    void UsaComeDx_Click();
    void ScegliFile_Click();
    void FileInstallato_Click();
    void Orologio_Timer();

    Home home_;
    Clock clock_;
    std::optional<cty::CallResolver> resolver_;  // none when no file could be read
    std::optional<cty::Resolution> shown_;       // of the call looked up last; points into resolver_

    QLabel* NominativoLbl = nullptr;  // "&Nominativo:"
    QLineEdit* Nominativo = nullptr;  // the call
    QPushButton* Cerca = nullptr;     // "&Cerca", which Enter in the field presses
    QLabel* Esito = nullptr;          // the call as read, or why it has no entity
    QLabel* Valori[kValues] = {};     // entity, prefix, ..., the long path; captions beside them
    QPushButton* UsaComeDx = nullptr; // "&Usa come DX"
    QLabel* File = nullptr;           // the country file's path
    QLabel* Versione = nullptr;       // its version
    QLabel* Avviso = nullptr;         // why the chosen file is not the one in use
    QPushButton* ScegliFile = nullptr;      // "Scegli &file..."
    QPushButton* FileInstallato = nullptr;  // "File &installato"
    QTimer* Orologio = nullptr;       // the local time's minute, running only while shown
};

}  // namespace velmora
