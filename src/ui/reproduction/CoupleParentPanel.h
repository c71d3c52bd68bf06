#pragma once

class QWidget;
class RecordPanel;
class Session;

// One parent of a couple, read only, as the laying and hatching screens show the male and the
// female side by side: its values named after the side (lblVarieteMale, ...).
namespace CoupleParentPanel {
RecordPanel *make(bool male, const Session &session, QWidget *parent);
}
