/*
 * Reads sections through OptionLineReader with a one-line pushback. FindSection scans forward to a
 * matching header. NextEntry hands out lines until the next header, then parks that header in
 * m_strPendingHeader so the next FindSection looks at it first. Without this, a section that
 * directly follows another one, or a repeat of the same section, would be missed. Each Open clears
 * both flags so that a reused reader starts afresh.
 */
#include "project/ProjectSections.h"

#include "simio/SimIOProjectText.h"

bool ProjectSectionReader::Open(const char* a_zProjectPath)
{
    m_bHasPendingHeader = false;
    m_bInSection = false;
    return m_reader.Open(a_zProjectPath);
}

bool ProjectSectionReader::Open(const char* a_zProjectPath, ISimIOLog* a_pHost)
{
    // Asks the host for the project-text interface, version 1.0. The shared text is used only when
    // GetText answers for this very path; every other outcome falls back to reading the file.
    void* found = nullptr;
    if (a_pHost != nullptr && a_zProjectPath != nullptr &&
        SIMIO_TRUE(SIMIO_CALL(a_pHost, QueryInterface, SimIOMakeId(SIMIO_ID_PROJECT_TEXT, 1, 0), &found)) &&
        found != nullptr) {
        auto* host = static_cast<ISimIOProjectText*>(found);
        const char* text = nullptr;
        uint64_t length = 0;
        if (SIMIO_TRUE(SIMIO_CALL(host, GetText, a_zProjectPath, &text, &length)) && text != nullptr) {
            OpenText(std::string_view(text, static_cast<size_t>(length)));
            return true;
        }
    }
    return Open(a_zProjectPath);
}

void ProjectSectionReader::OpenText(std::string_view a_text)
{
    m_bHasPendingHeader = false;
    m_bInSection = false;
    m_reader.OpenText(a_text);
}

bool ProjectSectionReader::NextLine(std::string& a_strLine)
{
    if (m_bHasPendingHeader) {
        m_bHasPendingHeader = false;
        a_strLine = std::move(m_strPendingHeader);
        return true;
    }
    return m_reader.Next(a_strLine);
}

bool ProjectSectionReader::FindSection(const char* a_zHeader)
{
    // Cleared first, so that a failed search leaves NextEntry returning false.
    m_bInSection = false;
    std::string line;
    while (NextLine(line)) {
        if (IsSectionHeader(line) && EqualsNoCase(line, a_zHeader)) {
            m_bInSection = true;
            return true;
        }
    }
    return false;
}

bool ProjectSectionReader::NextEntry(std::string& a_strLine)
{
    if (!m_bInSection) return false;
    std::string line;
    // The end of the text ends the section, and any later NextEntry also returns false.
    if (!NextLine(line)) {
        m_bInSection = false;
        return false;
    }
    // The header is kept for the next FindSection rather than lost, so a section that follows at
    // once is still found.
    if (IsSectionHeader(line)) {
        m_strPendingHeader = std::move(line);
        m_bHasPendingHeader = true;
        m_bInSection = false;
        return false;
    }
    a_strLine = std::move(line);
    return true;
}
