/*
 * Makes sure that a directory entry or path names a file before construction succeeds, and hands
 * type, creator and UTI requests on to mURL.
 */
#include "core/CFile.h"

#include "core/CDirectory.h"
#include "core/CException.h"

namespace Dravon {

CFile::CFile(CDirectory const& directory, CString const& name, bool create)
    : CVolEntry(directory, name, kURLFile)
{
    short error = 0;
    // A false result with a zero error is not taken as a failure here; the validity check below
    // decides.
    if (create && !mURL.CreateOnDisk(false, error) && error != 0)
        throw CSystemError(error);
    // During construction this virtual call reaches CFile's own IsValid, even when a derived
    // object is being built.
    if (!IsValid())
        throw CSystemError(kNotAFileErr);
}

CFile::CFile(CString const& path)
    : CVolEntry(path, kURLFile)
{
    if (!IsValid())
        throw CSystemError(kNotAFileErr);
}

bool CFile::IsValid() const { return mURL.IsFile(); }

void CFile::GetSignatures(unsigned int& type, unsigned int& creator) const
{
    type = GetType();
    creator = GetCreator();
}

void CFile::SetSignatures(unsigned int type, unsigned int creator)
{
    SetType(type);
    SetCreator(creator);
}

unsigned int CFile::GetType() const { return mURL.GetFileType(); }
void CFile::SetType(unsigned int type) { mURL.SetFileType(type); }
unsigned int CFile::GetCreator() const { return mURL.GetFileCreator(); }
void CFile::SetCreator(unsigned int creator) { mURL.SetFileCreator(creator); }
CString CFile::GetFileUTI() const { return mURL.GetUTI(); }
bool CFile::FileUTIConformsTo(CString const& identifier) const { return mURL.UTIConformsTo(identifier); }

} // namespace Dravon
