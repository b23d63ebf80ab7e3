-- Buffers GL keeps pointing at: the client attribute stack, the selection
-- and feedback buffers, read back with gl.GetPointer.
gl.Viewport(0, 0, 64, 64)
gl.MatrixMode("PROJECTION")
gl.LoadIdentity()
gl.Ortho(0, 64, 0, 64, -1, 1)
gl.MatrixMode("MODELVIEW")
gl.LoadIdentity()

-- A pop makes GL point at the buffer it saved; that buffer is still held.
gl.VertexPointer({ { 1, 1 }, { 2, 2 }, { 3, 3 } })
local a = raw.pointer(0x808E)
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.VertexPointer({ { 9, 9 } })
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.VertexPointer({ { 8, 8 }, { 7, 7 } })
gl.PopClientAttrib()
expect("inner pop", gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 9, 9 })
gl.PopClientAttrib()
expect("GL points at the first buffer again", raw.pointer(0x808E), a)
expect("its values are intact", gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 1, 1, 2, 2, 3, 3 })
gl.EnableClientState("VERTEX_ARRAY")
gl.DrawArrays("POINTS", 0, 3)
raises("draws are checked against the restored buffer", arg_error("DrawArrays"), gl.DrawArrays,
       "POINTS", 0, 4)
gl.DisableClientState("VERTEX_ARRAY")
expect_no_gl_error("client attribute stack")

-- The selection buffer holds unsigned ints, at most its own length.
local initial = gl.SelectBuffer(4)
expect("SelectBuffer returns its entries", #initial, 4)
gl.RenderMode("SELECT")
gl.InitNames()
gl.PushName(7)
gl.Begin("POINTS")
gl.Vertex(10, 10)
gl.End()
gl.SelectBuffer(2)  -- refused while selecting: GL keeps writing the first buffer
expect("refused SelectBuffer", raw.error(), 0x0502)
gl.RenderMode("RENDER")
local hit = gl.GetPointer("SELECTION_BUFFER_POINTER", 10)
expect("one hit record, read as unsigned ints", { #hit, hit[1], hit[4] }, { 4, 1, 7 })
expect("depths are unsigned ints", hit[2] >= 0 and hit[3] >= hit[2], true)

-- The feedback buffer holds floats; a type GL refuses keeps the old buffer.
gl.FeedbackBuffer(8, "2D")
expect("feedback length", #gl.GetPointer("FEEDBACK_BUFFER_POINTER", 100), 8)
gl.FeedbackBuffer(3, "TRIANGLES")
expect("refused type", raw.error(), 0x0500)
gl.RenderMode("FEEDBACK")
gl.Begin("POINTS")
gl.Vertex(5, 6)
gl.End()
gl.RenderMode("RENDER")
expect("feedback written into the kept buffer", gl.GetPointer("FEEDBACK_BUFFER_POINTER", 3),
       { 0x0701, 5, 6 })  -- POINT_TOKEN, x, y
expect_no_gl_error("selection and feedback")
done()
