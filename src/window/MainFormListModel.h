#pragma once
// The file list as a Qt item model, so a tree view in report style can show it: column 0 shows the
// row captions with their icons, columns 1..8 the cells. Every change of the list arrives through its
// listener and is forwarded as Qt's begin/end notifications, so views and selections follow it.
#include <QAbstractTableModel>
#include <QIcon>
#include <functional>
#include <vector>

#include "list/FileList.h"
#include "list/FileListListener.h"

namespace mv {

class TFileListModel final : public QAbstractTableModel, private FileListListener {
 public:
  // The model listens to list until it goes; icons are indexed by the rows' icon numbers.
  TFileListModel(FileList& list, std::vector<QIcon> icons, QObject* parent = nullptr);
  ~TFileListModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  FileList& List() { return list_; }

  // Called when the list's header captions or widths changed.
  void SetHeadersChangedHandler(std::function<void()> handler) { headersChanged_ = std::move(handler); }

 private:
  void BeginInsertRow(int row) override;
  void EndInsertRow() override;
  void BeginRemoveRow(int row) override;
  void EndRemoveRow() override;
  void BeginReset() override;
  void EndReset() override;
  void BeginReorder() override;
  void EndReorder(const std::vector<int>& newIndexOfOld) override;
  void CellsChanged() override;
  void HeadersChanged() override;

  FileList& list_;
  std::vector<QIcon> icons_;
  std::function<void()> headersChanged_;
};

// A wide path or caption as Qt text.
QString ToQString(const sys::WidePath& text);

}  // namespace mv
