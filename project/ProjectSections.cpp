#include "project/ProjectSections.h"

bool ProjectSectionReader::Open(const char* a_zProjectPath)
{
    m_bHasPendingHeader = false;
    m_bInSection = false;
    return m_reader.Open(a_zProjectPath);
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
    if (!NextLine(line)) {
        m_bInSection = false;
        return false;
    }
    if (IsSectionHeader(line)) {
        m_strPendingHeader = std::move(line);
        m_bHasPendingHeader = true;
        m_bInSection = false;
        return false;
    }
    a_strLine = std::move(line);
    return true;
}
