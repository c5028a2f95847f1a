#pragma once

#include <QString>

// What the main window is doing, read by every part of it: the view shown,
// whether a word is being edited or added, the words of the open
// vocabulary and the sizes restored at the next start. One place instead of
// flags kept by each part.
class WindowState
{
public:
    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }
    // The program is ending: closing the window exits instead of hiding.
    bool isExitRequested() const { return m_exitRequested; }
    void requestExit() { m_exitRequested = true; }

    bool isTestView() const { return m_testView; }
    void setTestView(bool testView) { m_testView = testView; }
    // A word is being edited or added in the editing view.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }
    bool isAddingNew() const { return m_addingNew; }
    void setAddingNew(bool addingNew) { m_addingNew = addingNew; }
    // The editing view is being left because the window hides to the tray.
    bool isHiding() const { return m_hiding; }
    void setHiding(bool hiding) { m_hiding = hiding; }

    // Words in the current vocabulary.
    qint32 recordCount() const { return m_recordCount; }
    void setRecordCount(qint32 count) { m_recordCount = count; }

    // The client size in twips stored at exit; the height is the test
    // view's while it is shown, tracked on every resize once loaded.
    qint32 heightTwips() const { return m_heightTwips; }
    qint32 widthTwips() const { return m_widthTwips; }
    void setSizeTwips(qint32 width, qint32 height)
    {
        m_widthTwips = width;
        m_heightTwips = height;
    }
    bool tracksSize() const { return m_trackSize; }
    void setTrackSize(bool track) { m_trackSize = track; }

    const QString& databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& name) { m_databaseName = name; }

private:
    bool m_loaded = false;
    bool m_exitRequested = false;
    bool m_testView = true;
    bool m_editing = false;
    bool m_addingNew = false;
    bool m_hiding = false;
    bool m_trackSize = false;
    qint32 m_recordCount = 0;
    qint32 m_heightTwips = 2400;
    qint32 m_widthTwips = 7440;
    QString m_databaseName;
};
