/*
 * Adapts FileList to QAbstractTableModel. The constructor registers the model as the list's
 * listener and the destructor unregisters it, so the list must outlive the model. Reads go
 * straight to the list: column 0 shows the caption and the icon, and later columns index the row's
 * cells shifted by one. The listener callbacks turn the list's single-row inserts and removes,
 * resets and reorders into Qt's begin/end pairs, which must arrive in matching order for views and
 * selections to stay consistent.
 */
#include "window/MainFormListModel.h"

namespace mv {

QString ToQString(const sys::WidePath& text) {
  // Copies size() code units straight into QChars with no conversion, so the text is read as
  // UTF-16.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

TFileListModel::TFileListModel(FileList& list, std::vector<QIcon> icons, QObject* parent)
    : QAbstractTableModel(parent), list_(list), icons_(std::move(icons)) {
  list_.SetListener(this);
}

TFileListModel::~TFileListModel() { list_.SetListener(nullptr); }

// A valid parent gets no children, which keeps the table flat inside the tree view.
int TFileListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.RowCount(); }

int TFileListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumnCount; }

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
  // Rows at or past the list's count give an empty value instead of reading past the end.
  if (!index.isValid() || index.row() >= list_.RowCount()) return {};
  const FileRow& row = list_.Row(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      if (column == 0) return ToQString(row.caption);
      // Column n reads cells[n - 1], so column 3 shows cells[2].
      return QString::fromStdString(row.cells[static_cast<size_t>(column - 1)]);
    case Qt::DecorationRole:
      // An icon number of -1, or one past the icon set, shows no icon.
      if (column == 0 && row.icon >= 0 && static_cast<size_t>(row.icon) < icons_.size())
        return icons_[static_cast<size_t>(row.icon)];
      return {};
    default:
      return {};
  }
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kListColumnCount)
    return {};
  return QString::fromStdString(list_.HeaderCaption(section));
}

void TFileListModel::BeginInsertRow(int row) { beginInsertRows({}, row, row); }
void TFileListModel::EndInsertRow() { endInsertRows(); }
void TFileListModel::BeginRemoveRow(int row) { beginRemoveRows({}, row, row); }
void TFileListModel::EndRemoveRow() { endRemoveRows(); }
void TFileListModel::BeginReset() { beginResetModel(); }
void TFileListModel::EndReset() { endResetModel(); }

// Views keep their persistent indexes from here until EndReorder remaps them.
void TFileListModel::BeginReorder() { Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint); }

void TFileListModel::EndReorder(const std::vector<int>& newIndexOfOld) {
  // Selections and other kept indexes move with their rows.
  const QModelIndexList kept = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(kept.size());
  for (const QModelIndex& old : kept) {
    const size_t from = static_cast<size_t>(old.row());
    moved << (from < newIndexOfOld.size() ? index(newIndexOfOld[from], old.column()) : QModelIndex());
  }
  changePersistentIndexList(kept, moved);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TFileListModel::CellsChanged() {
  // One signal spans every cell; on an empty list nothing is sent, because index(-1, ...) would be
  // invalid.
  if (list_.RowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(list_.RowCount() - 1, kListColumnCount - 1));
}

void TFileListModel::HeadersChanged() {
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, kListColumnCount - 1);
  // The handler runs after the views have been told, so it sees the new captions.
  if (headersChanged_) headersChanged_();
}

}  // namespace mv
