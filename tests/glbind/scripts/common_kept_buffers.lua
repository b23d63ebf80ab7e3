-- Buffers GL keeps pointing at: the client attribute stack, the selection
-- and feedback buffers, read back with gl.GetPointer.
flat_view(64, 64)

-- A pop makes GL point at the buffer it saved; that buffer is still held.
gl.VertexPointer({ { 1, 1 }, { 2, 2 }, { 3, 3 } })
local a = raw.pointer(0x808E)
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.VertexPointer({ { 9, 9 } })
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.VertexPointer({ { 8, 8 }, { 7, 7 } })
gl.PopClientAttrib()
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 9, 9 }, "inner pop")
gl.PopClientAttrib()
eq(raw.pointer(0x808E), a, "GL points at the first buffer again")
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 1, 1, 2, 2, 3, 3 }, "its values are intact")
gl.EnableClientState("VERTEX_ARRAY")
gl.DrawArrays("POINTS", 0, 3)
raises(arg_error("DrawArrays"), gl.DrawArrays,
       "POINTS", 0, 4)  -- draws are checked against the restored buffer
gl.DisableClientState("VERTEX_ARRAY")
no_gl_error("client attribute stack")

-- The selection buffer holds unsigned ints, at most its own length.
local initial = gl.SelectBuffer(4)
eq(#initial, 4, "SelectBuffer returns its entries")
gl.RenderMode("SELECT")
gl.InitNames()
gl.PushName(7)
gl.Begin("POINTS")
gl.Vertex(10, 10)
gl.End()
gl.SelectBuffer(2)  -- refused while selecting: GL keeps writing the first buffer
eq(raw.error(), "INVALID_OPERATION", "refused SelectBuffer")
gl.RenderMode("RENDER")
local hit = gl.GetPointer("SELECTION_BUFFER_POINTER", 10)
eq({ #hit, hit[1], hit[4] }, { 4, 1, 7 }, "one hit record, read as unsigned ints")
eq(hit[2] >= 0 and hit[3] >= hit[2], true, "depths are unsigned ints")

-- The feedback buffer holds floats; a type GL refuses keeps the old buffer.
gl.FeedbackBuffer(8, "2D")
eq(#gl.GetPointer("FEEDBACK_BUFFER_POINTER", 100), 8, "feedback length")
gl.FeedbackBuffer(3, "TRIANGLES")
eq(raw.error(), "INVALID_ENUM", "refused type")
gl.RenderMode("FEEDBACK")
gl.Begin("POINTS")
gl.Vertex(5, 6)
gl.End()
gl.RenderMode("RENDER")
eq(gl.GetPointer("FEEDBACK_BUFFER_POINTER", 3), { 0x0701, 5, 6 },
       "feedback written into the kept buffer")  -- POINT_TOKEN, x, y
no_gl_error("selection and feedback")
