#pragma once

#include "ImageFileNames.h"
#include "testhost/Document.h"

#include <memory>
#include <string>
#include <vector>

namespace eihost {

// The documents through which eihost streams images past the stand-in host:
// rows go to the output file as the plug-in hands strips over, and come from
// the input file as it asks for them, so no image is ever held whole by the
// host. Strips must come in order, whole rows of every plane, as the codec
// hands them. These run inside the plug-in's calls: a failure is kept, to be
// reported once the call is over, and the host is answered with a code.

// The first failure inside the host's calls, kept to be reported after them.
class DocumentProblem {
public:
    // What went wrong; empty when nothing did.
    std::string const& Problem() const { return mProblem; }

protected:
    // Keeps `problem` unless one is kept already; answers `code` for the host.
    short Fail(std::string problem, short code);

private:
    std::string mProblem;
};

// Where a read's rows go: a PNG or PAM file.
class ImageOutput : public testhost::DocumentSink, public DocumentProblem {
public:
    ImageOutput(ByteWriter& file, std::string path);

    short Begin(FormatRecord const& record) override;
    std::int32_t Width() const override { return mShape.width; }
    std::int32_t Height() const override { return mShape.height; }
    std::int32_t Planes() const override { return mPlanes; }
    short Store(testhost::Strip const& strip) override;

    // After a good read: the file's end; throws Failure.
    void Finish();

private:
    ByteWriter& mFile;
    std::string mPath;
    ImageShape mShape;
    std::int32_t mPlanes = 0;
    std::unique_ptr<RowWriter> mWriter;
    std::int32_t mNextRow = 0;
    std::vector<std::uint8_t> mRow;
};

// Where a write's rows come from: a PNG or PAM file.
class ImageInput : public testhost::DocumentSource, public DocumentProblem {
public:
    explicit ImageInput(RowReader& reader, std::string path);

    void Describe(FormatRecord& record) const override;
    std::int32_t Width() const override { return mReader.Shape().width; }
    std::int32_t Height() const override { return mReader.Shape().height; }
    std::int32_t Planes() const override { return mReader.Shape().Channels(); }
    short Fetch(testhost::Strip const& strip) override;

private:
    RowReader& mReader;
    std::string mPath;
    std::int32_t mNextRow = 0;
    std::vector<std::uint8_t> mRow;
};

} // namespace eihost
