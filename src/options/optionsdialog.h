#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The browser component's options, one page: the home page, the folder for
// downloads and the removal of browsing data. A value the administrator's
// policy fixes is shown greyed. Only values the user changed are saved.
class OptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // Asks for a file or a folder; returns an empty string when cancelled.
    using Chooser = std::function<QString(QWidget *parent, const QString &start)>;

    explicit OptionsDialog(QWidget *parent = nullptr);

    static QString title();

    // Saves what was changed; false, having said why, when nothing was saved.
    bool apply();

    void setFileChooser(Chooser chooser) { m_chooseFile = std::move(chooser); }
    void setFolderChooser(Chooser chooser) { m_chooseFolder = std::move(chooser); }

private:
    void load();
    void showProblems();
    void deleteBrowsingData();

    QLabel *m_fileProblem;
    QLineEdit *m_homePage;
    QPushButton *m_startPage;
    QPushButton *m_chooseHomeFile;
    QLabel *m_homeProblem;
    QLabel *m_homeFixed;
    QLineEdit *m_downloadFolder;
    QPushButton *m_browse;
    QLabel *m_downloadProblem;
    QLabel *m_downloadFixed;
    QPushButton *m_deleteData;
    QDialogButtonBox *m_buttons;

    QString m_savedHomePage;
    QString m_savedDownloadFolder;
    Chooser m_chooseFile;
    Chooser m_chooseFolder;
};
