#include "clickonchangecheckbox.h"

namespace velmora {

ClickOnChangeCheckBox::ClickOnChangeCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(this, &QCheckBox::toggled, this, &ClickOnChangeCheckBox::Click);
}

}  // namespace velmora
