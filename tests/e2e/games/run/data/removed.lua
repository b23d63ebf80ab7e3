return "still here"
