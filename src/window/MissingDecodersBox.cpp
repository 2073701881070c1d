/*
 * Offers the user a way to get the decoders a file lacks. OfferMissingDecoders first tries the
 * installer callback; only when that is empty or returns false does it show a modal box listing
 * the descriptions and, when packages are named, a ready-to-copy install command.
 * StartFrameworkPluginInstaller is the default callback: it returns true only when a framework
 * module exists, the details are not empty and its installer is available and starts.
 */
#include "window/MissingDecodersBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include "app/ProgramFrameworkModule.h"
#include "settings/LangTexts.h"

namespace mv {

bool StartFrameworkPluginInstaller(const std::vector<std::string>& details) {
  sys::FrameworkModule* module = ProgramFrameworkModule();
  // The checks short-circuit in order, so with no module or no details the installer is never
  // queried.
  return module && !details.empty() && module->PluginInstallerAvailable() &&
         module->StartPluginInstaller(details, nullptr);
}

QDialog* MakeMissingDecodersBox(QWidget* parent, const MissingDecoders& missing) {
  auto* box = new QDialog(parent);
  box->setObjectName(QStringLiteral("MissingDecodersBox"));
  box->setWindowTitle(QStringLiteral("Morvelin"));
  auto* layout = new QVBoxLayout(box);
  QString text = QString::fromStdString(LangText(TextId::kMissingDecodersText));
  // Each description goes on its own line below the language text, indented by four spaces.
  for (const std::string& description : missing.descriptions) text += QStringLiteral("\n    ") + QString::fromStdString(description);
  auto* said = new QLabel(text, box);
  said->setObjectName(QStringLiteral("MissingDecodersText"));
  said->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(said);
  const std::string command = AptInstallCommand(missing.packages);
  // An empty command leaves out both the caption and the command line.
  if (!command.empty()) {
    layout->addWidget(new QLabel(QString::fromStdString(LangText(TextId::kInstallCommandText)), box));
    auto* line = new QLineEdit(QString::fromStdString(command), box);
    line->setObjectName(QStringLiteral("InstallCommand"));
    line->setReadOnly(true);
    // The minimum width is the command's text width plus 24 pixels, e.g. 324 for a 300-pixel
    // command, so the whole command stays visible.
    line->setMinimumWidth(line->fontMetrics().horizontalAdvance(line->text()) + 24);
    // The command starts fully selected, ready to copy.
    line->selectAll();
    layout->addWidget(line);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
  layout->addWidget(buttons);
  return box;
}

void OfferMissingDecoders(QWidget* parent, const MissingDecoders& missing, const PluginInstaller& installer) {
  if (missing.empty()) return;
  // A true result means the installer took over, so no box is shown.
  if (installer && installer(missing.installerDetails)) return;
  // The unique_ptr deletes the box when exec returns, so it does not linger as a child of parent.
  const std::unique_ptr<QDialog> box(MakeMissingDecodersBox(parent, missing));
  box->exec();
}

}  // namespace mv
